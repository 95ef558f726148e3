/*
 * Checks ParseDigits against a table of texts and radixes. A value comes back only when the whole
 * text is digits of the given radix, in either letter case, and fits in 64 bits. An empty text,
 * spaces, a sign, a 0x prefix, a point or a non-ASCII digit all give no value.
 */
#include "base/DigitText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadrum {
namespace {

TEST(DigitTextTest, TakesOnlyAWholeTextOfDigits) {
    struct Case {
        std::string_view text;
        int radix;
        std::optional<std::uint64_t> value;
    };
    // The two rows at the 64-bit edge pin the overflow check: 18446744073709551615 is UINT64_MAX
    // and parses, while one more must give nullopt rather than wrap round to 0.
    const Case cases[] = {
        {"0", 10, 0},
        {"007", 10, 7},
        {"2147483648", 10, 2147483648U},
        {"18446744073709551615", 10, UINT64_MAX},
        {"18446744073709551616", 10, std::nullopt},  // beyond 64 bits
        {"ff", 16, 255},
        {"FF", 16, 255},
        {"ff", 10, std::nullopt},
        {"", 10, std::nullopt},
        {" 1", 10, std::nullopt},
        {"1 ", 10, std::nullopt},
        {"+1", 10, std::nullopt},
        {"-1", 10, std::nullopt},
        {"0x1", 16, std::nullopt},
        {"1.0", 10, std::nullopt},
        {"١", 10, std::nullopt},  // an Arabic-Indic digit is no decimal digit here
    };
    for (const Case& c : cases) {
        // The trace joins text and radix, so a failing row is named even where two rows share a
        // text, such as "ff" in radix 16 and in radix 10.
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.radix));
        EXPECT_EQ(ParseDigits(c.text, c.radix), c.value);
    }
}

}  // namespace
}  // namespace kadrum
