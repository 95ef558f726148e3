#include "base/Exception.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/OsError.h"

namespace kadrum {
namespace {

TEST(WithFullStop, AddsOneWhenTheLastCharacterSortsAfterTheFullStop) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"Invalid index", "Invalid index."},
        {"Стартовый номер должен быть положительным числом",
         "Стартовый номер должен быть положительным числом."},
        {"Can't clear directory \"/a\"", "Can't clear directory \"/a\""},
        {"Invalid data type for 'Left'", "Invalid data type for 'Left'"},
        {"Done.", "Done."},
        {"a/", "a/."},
        {"a-", "a-"},
        {"a 1", "a 1."},
        {"Ошибка …", "Ошибка …."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(WithFullStop(c.message), c.shown);
    }
}

// A message keeps its fixed text apart from its parts: the window translates the one and puts
// the others back in, whatever they hold.
TEST(MessageText, FillsEachMarkerWithItsPart) {
    struct Case {
        std::string pattern;
        std::vector<std::string> arguments;
        std::string filled;
    };
    const Case cases[] = {
        {"Не удалось скопировать %1 в %2: %3",
         {"/card/IMG_1.JPG", "/photos/001.JPG", "нет места на устройстве"},
         "Не удалось скопировать /card/IMG_1.JPG в /photos/001.JPG: нет места на устройстве"},
        // A part that looks like a marker stays as it is.
        {"%2 and %1", {"%2", "x"}, "x and %2"},
        // A marker without its part, and a lone percent sign, stay.
        {"100% of %3", {"a"}, "100% of %3"},
        {"%", {}, "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FillPattern(c.pattern, c.arguments), c.filled);
        const Exception failure(MessageText{c.pattern, c.arguments});
        EXPECT_EQ(failure.what(), c.filled);
        EXPECT_EQ(failure.Message().pattern, c.pattern);
    }
}

TEST(FileFailure, EndsWithTheReasonInRussian) {
    const MessageText message = FileFailure("Не удалось прочитать %1: %2", {"/a b"}, ENOSPC);
    EXPECT_EQ(message.Filled(), "Не удалось прочитать /a b: нет места на устройстве");
    EXPECT_EQ(OsErrorReason(EACCES), "нет доступа");
    EXPECT_EQ(OsErrorReason(123456), "системная ошибка 123456");
}

}  // namespace
}  // namespace kadrum
