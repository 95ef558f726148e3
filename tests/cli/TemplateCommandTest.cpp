/*
 * Checks that ParseMoment takes only the full form year-month-dayThour:minute:second, with an
 * optional three-digit millisecond part. It gives nullopt for every other text here, whether the
 * date or clock is impossible or the layout differs.
 */
#include "cli/TemplateCommand.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "datetime/DateTime.h"

namespace kadrum {
namespace {

TEST(TemplateMomentTest, ReadsOnlyTheIsoForm) {
    struct Case {
        std::string text;
        std::optional<TDateTime> moment;
    };
    // Each rejected case breaks one rule: 2005 is not a leap year, month 13, hour 24, a space
    // instead of T, no seconds, a one-digit fraction, year zero and empty text.
    const Case cases[] = {
        {"2006-01-02T03:04:05", CombineDateAndTime(EncodeDate(2006, 1, 2), EncodeTime(3, 4, 5, 0))},
        {"2006-01-02T03:04:05.678",
         CombineDateAndTime(EncodeDate(2006, 1, 2), EncodeTime(3, 4, 5, 678))},
        {"2004-02-29T23:59:59",
         CombineDateAndTime(EncodeDate(2004, 2, 29), EncodeTime(23, 59, 59, 0))},
        {"2005-02-29T00:00:00", std::nullopt},
        {"2006-13-01T00:00:00", std::nullopt},
        {"2006-01-01T24:00:00", std::nullopt},
        {"2006-01-01 00:00:00", std::nullopt},
        {"2006-01-01T00:00", std::nullopt},
        {"2006-01-01T00:00:00.5", std::nullopt},
        {"0000-01-01T00:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseMoment(c.text), c.moment);
    }
}

}  // namespace
}  // namespace kadrum
