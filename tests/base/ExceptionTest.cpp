#include "base/Exception.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kadrum
