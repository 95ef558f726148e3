/*
 * Tests the table of readable file kinds: the masks built from it, which kind a name maps to, the
 * extensions that are by-products and must not be read, and the summary of files skipped by masks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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
    // The ";" count equals size minus 1, which shows that GetMaskText needed no quoting and that
    // no mask holds a semicolon.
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

// Each known extension appears once in the table and exactly once among the masks of its media
// kind. By-products appear in no readable mask, map to no readable kind, and are exactly the
// entries whose reader kind is other.
TEST(ReadableKinds, EveryKnownExtensionIsInTheMasksOfItsKindAndByProductsInNoReadableMask) {
    std::set<std::string_view> extensions;
    const std::vector<std::string> readable = ReadableFileMasks();
    for (const ExtensionKind& known : knownExtensions()) {
        SCOPED_TRACE(std::string(known.extension));
        EXPECT_TRUE(extensions.insert(known.extension).second) << "listed twice";
        const std::string mask = "*" + std::string(known.extension);
        EXPECT_EQ(std::ranges::count(FileMasksOf(known.media), mask), 1);
        const bool byProduct = known.media == MediaKind::byProduct;
        EXPECT_EQ(std::ranges::count(readable, mask), byProduct ? 0 : 1);
        EXPECT_EQ(ReadableKindOf("DCIM/100CANON/X" + std::string(known.extension)),
                  byProduct ? std::nullopt : std::optional(known.media));
        // A by-product is not read, so its reader is none.
        EXPECT_EQ(known.kind == FileKind::other, byProduct);
    }
    // These names have known extensions, so knownExtensionOf finds them, but they are by-products
    // and ReadableKindOf gives nullopt.
    for (const char* name : {"clip.THM", "clip.LRV", "MISC/a.CTG", "C0001M01.XML", "fw.bin"}) {
        EXPECT_EQ(ReadableKindOf(name), std::nullopt) << name;
        EXPECT_NE(knownExtensionOf(name), nullptr) << name;
    }
    EXPECT_EQ(ReadableKindOf("a.CR3"), MediaKind::raw);
    EXPECT_EQ(ReadableKindOf("a.hif"), MediaKind::heif);
    EXPECT_EQ(ReadableKindOf("a.Mp4"), MediaKind::video);
    EXPECT_EQ(ReadableKindOf("a.Jpeg"), MediaKind::photo);
    EXPECT_EQ(ReadableKindOf("notes.txt"), std::nullopt);
    // Without a dot, "cr3" is a bare name and has no extension.
    EXPECT_EQ(ReadableKindOf("cr3"), std::nullopt);
}

// The summary counts each extension in upper case, joining .cr2, .CR2 and .Cr2 into CR2: 4.
// Extensions are listed in table order, not in the order skipped, so CR2 comes before CR3 even
// though b.CR3 is skipped first.
TEST(ReadableKinds, TheSkippedSummaryCountsEachExtensionInTableOrder) {
    struct Case {
        int added;
        std::vector<std::string> skipped;
        std::string expected;
    };
    const Case cases[] = {
        {6,
         {"/card/b.CR3", "/card/a.CR2", "/card/b.cr2", "/card/c.CR2", "/card/d.Cr2"},
         "Добавлено 6, пропущено масками 5 (CR2: 4, CR3: 1)"},
        {0,
         {"/x/clip.mov", "/x/a.jpeg", "/x/b.JPG"},
         "Добавлено 0, пропущено масками 3 (JPG: 1, JPEG: 1, MOV: 1)"},
        {12, {"/x/a.3g2"}, "Добавлено 12, пропущено масками 1 (3G2: 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const MessageText summary = SkippedByMasksSummary(c.added, c.skipped);
        EXPECT_EQ(summary.Code(), MessageCode::SkippedByMasks);
        EXPECT_EQ(summary.Filled(), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
