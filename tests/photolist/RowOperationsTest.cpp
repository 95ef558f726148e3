/*
 * Tests of the photo list's row operations: moving a selection, deleting rows, sorting by name,
 * shot time and file time, and the compare functions behind those sorts. The fixture fills the
 * list from a string of letters, one photo "/d/<letter>" per letter. It reads the order back as
 * the captions joined together, so each case is written as two short strings. Each looped case
 * clears the list first, so every case starts from fresh rows in letter order.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhotoListFixture.h"
#include "datetime/DateTime.h"
#include "photolist/FileList.h"

namespace kadrum::testing {
namespace {

using ::testing::ElementsAre;

// Rows A..E (or fewer), named and timed in that order.
class RowOperationsTest : public PhotoListTest {
  protected:
    void MakeRows(const std::string& names) {
        std::vector<TFileInfo> photos;
        for (size_t i = 0; i < names.size(); ++i) {
            // Letter i gets 1 January 2006 plus i days as its file time, so the times rise with
            // the letters.
            photos.push_back(Photo("/d/" + std::string(1, names[i]), EncodeDate(2006, 1, 1) + i));
        }
        AddBatch(photos);
    }
    std::string Order() const {
        std::string order;
        for (const TFileRow row : m_list.Rows()) {
            // A row's caption is the last part of its path, here the single letter; the delete
            // test checks this against each record's FileName.
            order += row.Caption();
        }
        return order;
    }
};

TEST_F(RowOperationsTest, MoveSelectedGathersTheSelectionBeforeThePosition) {
    struct Case {
        std::string rows;
        std::vector<int> selected;
        int position;
        std::string expected;
        std::vector<int> expectedSelection;
    };
    // Selected rows are gathered in row order just before the row at position, and the call
    // returns their new rows. Example: in ABCDE, moving B and D to 0 gives BDACE with selection
    // {0, 1}. A position past the end, such as 5 or 99, puts them last, giving ACEBD with
    // selection {3, 4}.
    const std::vector<Case> cases = {
        {"ABCDE", {1, 3}, 0, "BDACE", {0, 1}},
        {"ABCDE", {1, 3}, 5, "ACEBD", {3, 4}},
        {"ABCDE", {1, 3}, 99, "ACEBD", {3, 4}},
        {"ABCD", {1, 3}, 3, "ACBD", {2, 3}},  // position of a selected row keeps its place
        {"ABCDE", {3, 1}, 2, "ABDCE", {1, 2}},
        {"ABCDE", {4}, 0, "EABCD", {0}},
        {"ABCDE", {0}, 1, "ABCDE", {0}},
        {"ABCDE", {}, 2, "ABCDE", {}},
    };
    // Selection {3, 1} still lands in row order: B and D go before C, giving ABDCE and selection
    // {1, 2}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows + " to " + std::to_string(c.position));
        m_list.Clear();
        MakeRows(c.rows);
        // The returned selection is compared as well as the order, since callers need the rows the
        // moved photos now occupy.
        EXPECT_EQ(m_list.MoveSelected(c.position, c.selected), c.expectedSelection);
        EXPECT_EQ(Order(), c.expected);
        // Moving only reorders rows, so the count of records must equal the number of letters.
        EXPECT_EQ(m_list.Count(), static_cast<int>(c.rows.size())) << "records are not touched";
    }
}

TEST_F(RowOperationsTest, DeleteRemovesExactlyTheSelectedRows) {
    struct Case {
        std::vector<int> selected;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, ""},
        {{1, 2}, "ADE"},
        {{4, 0}, "BCD"},
        {{}, "ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        m_list.Clear();
        MakeRows("ABCDE");
        // Indices may come in any order: {4, 0} removes E and A and leaves BCD.
        m_list.DeleteActExecute(c.selected);
        EXPECT_EQ(Order(), c.expected);
        EXPECT_EQ(m_list.Count(), static_cast<int>(c.expected.size()));
        for (const TFileRow row : m_list.Rows()) {
            // After removal, each remaining row must still carry its own record and not that of a
            // neighbour shifted into its place.
            EXPECT_EQ(row.Record->FileName, "/d/" + row.Caption());
        }
        // A deleted path must also leave the set used by Contains, so "/d/A" is found only in
        // cases that keep A.
        EXPECT_EQ(m_list.Contains("/d/A"), c.expected.find('A') != std::string::npos);
    }
}

TEST_F(RowOperationsTest, SortByNameComparesWholePathsAsBytes) {
    AddBatch({Photo("/p/a.jpg", 1), Photo("/p/B.jpg", 2), Photo("/o/z.jpg", 3), Photo("/p/a", 4),
              Photo("/p/Я.jpg", 5)});
    m_list.SortList(SortKind::ByName);
    // The bytes of the whole path decide. "/o/" sorts before "/p/", so z.jpg comes first.
    // Uppercase B (0x42) sorts before lowercase a (0x61), and "a" sorts before "a.jpg" as its
    // prefix. The UTF-8 bytes of Я, all above 0x7F, put it last.
    EXPECT_THAT(Captions(m_list), ElementsAre("z.jpg", "B.jpg", "a", "a.jpg", "Я.jpg"));
}

TEST_F(RowOperationsTest, SortByShotTimeBreaksTiesByName) {
    AddBatch({Photo("/p/c", 1, 0), Photo("/p/b", 2, 50), Photo("/p/a", 3, 0), Photo("/p/d", 0, 50),
              Photo("/p/e", 9, 40)});
    m_list.SortList(SortKind::ByShotTime);
    // a and c share shot time 0 and come first in name order, e at 40 follows, and b and d tie at
    // 50 and go by name.
    EXPECT_THAT(Captions(m_list), ElementsAre("a", "c", "e", "b", "d"));
    m_list.SortList(SortKind::ByFileTime);
    // By file time the order is d (0), c (1), b (2), a (3), e (9).
    EXPECT_THAT(Captions(m_list), ElementsAre("d", "c", "b", "a", "e"));
}

TEST_F(RowOperationsTest, CompareOperationsGiveSigns) {
    const TFileInfo early = Photo("/a", 1, 5);
    const TFileInfo late = Photo("/b", 2, 5);
    EXPECT_EQ(CompareByName(early, late), -1);
    EXPECT_EQ(CompareByName(late, early), 1);
    EXPECT_EQ(CompareByName(early, early), 0);
    EXPECT_EQ(CompareByFileTime(late, early), 1);
    // Equal file times give 0 here despite different names, whereas equal shot times fall back to
    // the name, as the next line checks.
    EXPECT_EQ(CompareByFileTime(early, Photo("/z", 1)), 0);
    EXPECT_EQ(CompareByShotTime(early, late), -1) << "equal shot times decided by name";
}

}  // namespace
}  // namespace kadrum::testing
