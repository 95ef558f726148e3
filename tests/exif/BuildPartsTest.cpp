#include "exif/tiff/BuildParts.h"

#include <gtest/gtest.h>

namespace kadrum {
namespace {

struct PartsCase {
    int code;
    BuildParts parts;  // texts, tag list, summary only
};

// Every code means one set of parts wherever a read asks, the codes no caller uses included.
TEST(BuildParts, EachCodeMeansOneSetOfParts) {
    const PartsCase cases[] = {
        {0, {false, false, false}},
        {BuildSummary, {false, false, true}},
        {BuildTexts, {true, false, false}},
        {BuildSummary + BuildTexts, {true, false, false}},
        {BuildTagList, {false, true, false}},
        {BuildSummary + BuildTagList, {false, true, false}},
        {BuildTexts + BuildTagList, {true, true, false}},
        {BuildSummary + BuildTexts + BuildTagList, {true, true, false}},
        {8, {false, false, false}},
        {BuildSummary + 8, {false, false, true}},
        {254, {true, true, false}},
        {BuildEverything, {true, true, false}},
        {-1, {true, true, false}},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.code);
        const BuildParts parts = buildPartsOf(c.code);
        EXPECT_EQ(parts.texts, c.parts.texts);
        EXPECT_EQ(parts.tagList, c.parts.tagList);
        EXPECT_EQ(parts.summaryOnly, c.parts.summaryOnly);
    }
}

}  // namespace
}  // namespace kadrum
