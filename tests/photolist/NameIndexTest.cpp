#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "photolist/NameIndex.h"

namespace kadrum::testing {
namespace {

// Records with chosen hashes, so that their slots crowd together, up to the end of the table and
// around to its start; renumbering drops some and moves the others, in place.
struct RenumberCase {
    std::vector<std::uint32_t> hashes;
    std::vector<bool> dropped;
};

void CheckRenumbering(const RenumberCase& testCase) {
    const std::size_t count = testCase.hashes.size();
    std::vector<std::string> names;
    TNameIndex index;
    for (std::uint32_t record = 0; record < count; ++record) {
        names.push_back("/photos/" + std::to_string(record));
        index.Insert(record, testCase.hashes[record]);
    }
    std::vector<std::uint32_t> newIndex(count);
    std::vector<std::string> keptNames;
    for (std::size_t record = 0; record < count; ++record) {
        if (testCase.dropped[record]) {
            newIndex[record] = TNameIndex::Removed;
        } else {
            newIndex[record] = static_cast<std::uint32_t>(keptNames.size());
            keptNames.push_back(names[record]);
        }
    }
    index.Renumber(newIndex);

    const auto keptName = [&](std::uint32_t record) -> std::string_view {
        return keptNames.at(record);
    };
    EXPECT_EQ(index.Size(), keptNames.size());
    for (std::size_t record = 0; record < count; ++record) {
        EXPECT_EQ(index.Contains(names[record], testCase.hashes[record], keptName),
                  !testCase.dropped[record])
            << names[record];
    }
}

TEST(NameIndexTest, RenumberingInPlaceKeepsEveryKeptPathFindable) {
    // A table of 16 slots: a run from slot 14 around to slot 4.
    CheckRenumbering({{14, 15, 14, 0, 15, 1, 14}, {true, false, true, false, true, false, false}});
    CheckRenumbering(
        {{14, 15, 14, 0, 15, 1, 14}, {false, false, false, false, false, false, true}});
    CheckRenumbering({{15, 15, 15, 15, 15}, {true, false, false, true, false}});
    CheckRenumbering({{3, 3, 3}, {true, true, true}});

    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        RenumberCase testCase;
        const std::size_t count = 200 + random() % 300;
        for (std::size_t record = 0; record < count; ++record) {
            // Most hashes near the end of the 1024 slots, some anywhere.
            testCase.hashes.push_back(random() % 4 == 0 ? static_cast<std::uint32_t>(random())
                                                        : 1000 + random() % 24);
            testCase.dropped.push_back(random() % 3 == 0);
        }
        SCOPED_TRACE(seed);
        CheckRenumbering(testCase);
    }
}

}  // namespace
}  // namespace kadrum::testing
