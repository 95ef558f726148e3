#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "photolist/MaskMatch.h"
#include "photolist/ReadableKinds.h"

namespace kadrum {
namespace {

TEST(ReadableKinds, TheMaskTextHoldsEveryKindOnceAndReadsBack) {
    const FileMaskList masks = ReadableFileMaskList();
    ASSERT_EQ(masks.size(), ReadableFileMasks().size());
    EXPECT_EQ(std::set<std::string>(masks.Masks().begin(), masks.Masks().end()).size(),
              masks.size());
    const std::string text = masks.GetMaskText();
    EXPECT_EQ(text.substr(0, 20), "*.jpg;*.jpeg;*.jpe;*");
    EXPECT_EQ(std::ranges::count(text, ';'), static_cast<long>(masks.size()) - 1);
    EXPECT_EQ(FileMaskList::FromText(text), masks);
}

TEST(ReadableKinds, NamesOfEachKindMatchInEitherCase) {
    const std::vector<std::string> readableFileMasks = ReadableFileMasks();
    for (const char* name : {"IMG_0001.CR3", "dsc.nef", "P1000.RW2", "DSCF1.RAF", "IMG_2927.HEIC",
                             "clip.MOV", "VID.mp4", "a.3g2", "x.avif", "shot.Jpe"}) {
        EXPECT_TRUE(std::ranges::any_of(readableFileMasks, [name](std::string_view mask) {
            return MatchesMask(name, mask);
        })) << name;
    }
    EXPECT_FALSE(std::ranges::any_of(
        readableFileMasks, [](std::string_view mask) { return MatchesMask("notes.txt", mask); }));
}

}  // namespace
}  // namespace kadrum
