/*
 * Tests FileMaskList: mask text is split into items, items are joined back into text, and reading
 * the joined text gives the same list again. Semicolons and blanks separate items, blanks around
 * items are dropped, and quotes keep an item whole, with a doubled quote standing for one quote
 * character.
 */
#include "photolist/FileMasks.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kadrum {
namespace {

using Items = std::vector<std::string>;

// A trailing ";" makes an empty last item, while a trailing "; " does not. Control bytes such as
// \x01 and \x1f count as blanks. An unclosed quote runs to the end of the text, and text right
// after a closing quote starts a new item.
TEST(FileMasksTest, SetMaskTextSplitsIntoItems) {
    struct Case {
        std::string text;
        Items expected;
    };
    const Case cases[] = {
        {"*.jpg;*.jpeg;*.mov", {"*.jpg", "*.jpeg", "*.mov"}},
        {"*.jpg *.jpeg", {"*.jpg", "*.jpeg"}},
        {"*.jpg ; *.jpeg", {"*.jpg", "*.jpeg"}},
        {"*.jpg;", {"*.jpg", ""}},
        {"*.jpg; ", {"*.jpg"}},
        {";;", {"", "", ""}},
        {";", {"", ""}},
        {"", {}},
        {" \t\r\n", {}},
        {"\x01*.jpg\x1f", {"*.jpg"}},
        {"  *.jpg \t;\t *.mov  ", {"*.jpg", "*.mov"}},
        {"\"my photos.jpg\"", {"my photos.jpg"}},
        {"\"a;b\";c", {"a;b", "c"}},
        {"\"say \"\"cheese\"\".jpg\"", {"say \"cheese\".jpg"}},
        {"\"\"", {""}},
        {"\"unclosed; rest", {"unclosed; rest"}},
        {"\"a\"b", {"a", "b"}},
        {"*.jpg;;*.mov", {"*.jpg", "", "*.mov"}},
        {"*.jpg\t*.JPG", {"*.jpg", "*.JPG"}},
        {"*.jpg;*.jpg", {"*.jpg", "*.jpg"}},
        {"кадр*.jpg;*.МОV", {"кадр*.jpg", "*.МОV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: [" + c.text + "]");
        // Each list starts out holding "old", so the expected results show that SetMaskText
        // replaces the items rather than adding to them. Empty text leaves no items.
        FileMaskList masks({"old"});
        masks.SetMaskText(c.text);
        EXPECT_EQ(masks.Masks(), c.expected);
    }
}

// A single empty item is written as "" in quotes, because empty text would read back as no items.
// Two empty items need only ";". Items holding a blank, tab, semicolon or quote are quoted, and
// non-ASCII letters are not.
TEST(FileMasksTest, GetMaskTextJoinsAndQuotesWhereNeeded) {
    struct Case {
        Items items;
        std::string expected;
    };
    const Case cases[] = {
        {{"*.jpg", "*.jpeg", "*.mov"}, "*.jpg;*.jpeg;*.mov"},
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ";"},
        {{"*.jpg", ""}, "*.jpg;"},
        {{"my photos.jpg"}, "\"my photos.jpg\""},
        {{"a;b", "c"}, "\"a;b\";c"},
        {{"say \"cheese\""}, "\"say \"\"cheese\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"кадр*.jpg"}, "кадр*.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("expected: [" + c.expected + "]");
        EXPECT_EQ(FileMaskList(c.items).GetMaskText(), c.expected);
    }
}

TEST(FileMasksTest, BlanksAroundMasksAreDroppedFromTheText) {
    const FileMaskList masks = FileMaskList::FromText("  *.jpg  ;  *.mov  ");
    EXPECT_THAT(masks.Masks(), ::testing::ElementsAre("*.jpg", "*.mov"));
    EXPECT_EQ(masks.GetMaskText(), "*.jpg;*.mov");
}

// The list with control bytes can only read back if GetMaskText quotes them, since unquoted they
// are dropped as blanks.
TEST(FileMasksTest, TheTextFormGivesBackEveryList) {
    const Items lists[] = {
        {},
        {""},
        {"", ""},
        {"", "", ""},
        {"*.jpg", ""},
        {"", "*.jpg"},
        {"*.jpg", "", "*.mov"},
        {"*.jpg", "", ""},
        {"my photos.jpg", "*.mov"},
        {" leading", "trailing ", "\"", "\"\"", ";", "a\"b;c d"},
        {"\x01", "\x1f", "x\ny"},
        {"*.jpg", "*.JPG", "*.jpg"},
        {"кадр ?.jpg", "снимок;2"},
    };
    for (const Items& items : lists) {
        const FileMaskList masks(items);
        const std::string text = masks.GetMaskText();
        SCOPED_TRACE("text: [" + text + "]");
        EXPECT_EQ(FileMaskList::FromText(text), masks);
    }
}

}  // namespace
}  // namespace kadrum
