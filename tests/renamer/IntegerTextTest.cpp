/*
 * Tests the integer reading behind the start-number field. ParseInteger accepts leading spaces
 * only, an optional sign, hexadecimal written with "$", "0x" or a bare "x", and only values inside
 * the 32-bit int range. StartNumber adds that the value must be positive, and otherwise throws one
 * fixed message. NextStartNumberText gives the start number plus the row count as plain decimal
 * text.
 */
#include "renamer/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Exception.h"
#include "renamer/TargetNames.h"

namespace kadrum {
namespace {

TEST(ParseInteger, ReadsThePlatformIntegerSyntax) {
    struct Case {
        std::string text;
        std::optional<int> expected;
    };
    // "-2147483647 - 1" is written that way because 2147483648 alone does not fit in an int.
    const Case cases[] = {
        {"7", 7},
        {" 7", 7},
        {"   007", 7},
        {"7 ", std::nullopt},
        {"+5", 5},
        {"-5", -5},
        {"$1F", 31},
        {"$1f", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"x10", 16},
        {"X10", 16},
        {"-$10", -16},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
        {"1F", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", std::nullopt},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"+-1", std::nullopt},
        {"\t7", std::nullopt},
        {"１", std::nullopt},  // a full-width digit is no digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(ParseInteger(c.text), c.expected);
    }
}

TEST(StartNumber, AcceptsOnlyPositiveNumbers) {
    struct Case {
        std::string text;
        // 0 can mark a failure because a valid start number is never 0.
        int expected;  // 0: fails
    };
    const Case cases[] = {
        {" 7", 7},         {"7 ", 0},
        {"$1F", 31},       {"0x10", 16},
        {"x10", 16},       {"+5", 5},
        {"-5", 0},         {"0", 0},
        {"2147483648", 0}, {"1.5", 0},
        {"", 0},           {"abc", 0},
        {"1", 1},          {"2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        RunInputs inputs;
        inputs.startNumberText = c.text;
        if (c.expected != 0) {
            EXPECT_EQ(StartNumber(inputs), c.expected);
            continue;
        }
        try {
            StartNumber(inputs);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& failure) {
            EXPECT_STREQ(failure.what(), "Стартовый номер должен быть положительным числом");
        }
    }
}

TEST(NextStartNumberText, AddsTheRowCountWithoutLeadingZeros) {
    struct Case {
        std::string startText;
        std::size_t rows;
        std::string expected;
    };
    const Case cases[] = {
        {"1", 3, "4"},
        {"4", 3, "7"},
        {"007", 2, "9"},
        {"$10", 1, "17"},
        {"2147483647", 2, "2147483649"},  // the next run then reports the start number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startText);
        RunInputs inputs;
        inputs.startNumberText = c.startText;
        // Only the number of rows matters; their contents stay empty.
        inputs.rows.resize(c.rows);
        EXPECT_EQ(NextStartNumberText(inputs), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
