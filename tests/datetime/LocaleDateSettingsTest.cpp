/*
 * Tests the process-wide current locale record. With none set, a default record with "/"
 * separators and English names comes back. Setting a shared pointer replaces it, and null brings
 * the default back. A snapshot is a shared pointer, so a reader keeps one whole record while
 * another thread swaps it.
 */
#include "datetime/LocaleDateSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "TestLocales.h"
#include "datetime/DateTimeFormats.h"

namespace kadrum {
namespace {

TEST(LocaleDateSettingsTest, DefaultRecordUntilOneIsSet) {
    // Reset first, since another test may have left its own record set.
    SetCurrentLocaleDateSettings(nullptr);
    const LocaleSnapshot initial = CurrentLocaleDateSettings();
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->dateSeparator, "/");
    EXPECT_EQ(initial->shortDatePattern, "m/d/yy");
    EXPECT_EQ(initial->longMonthNames[11], "December");
    EXPECT_EQ(initial->shortDayNames[0], "Sun");

    const auto dotted = std::make_shared<const LocaleDateSettings>(fixtures::DottedLocale());
    SetCurrentLocaleDateSettings(dotted);
    EXPECT_EQ(CurrentLocaleDateSettings(), dotted);
    // A snapshot taken earlier stays whole after a replacement.
    EXPECT_EQ(initial->dateSeparator, "/");

    SetCurrentLocaleDateSettings(nullptr);
    EXPECT_EQ(CurrentLocaleDateSettings()->dateSeparator, "/");
}

TEST(LocaleDateSettingsTest, FormatterOnAnotherThreadSeesWholeRecords) {
    const auto dotted = std::make_shared<const LocaleDateSettings>(fixtures::DottedLocale());
    const auto twelveHour =
        std::make_shared<const LocaleDateSettings>(fixtures::TwelveHourLocale());
    const TDateTime value = EncodeDate(2006, 1, 1) + EncodeTime(13, 5, 0, 0);
    const std::string dottedText = DateTimeText(value, *dotted);
    const std::string twelveHourText = DateTimeText(value, *twelveHour);

    SetCurrentLocaleDateSettings(dotted);
    // The main thread formats with the current record until the replacer is done; a text matching
    // neither precomputed form would mean it saw parts of two records.
    std::atomic<bool> done = false;
    std::thread replacer([&] {
        for (int i = 0; i < 2000; ++i) {
            SetCurrentLocaleDateSettings(i % 2 == 0 ? dotted : twelveHour);
        }
        done = true;
    });
    int mixed = 0;
    while (!done) {
        const std::string text = DateTimeText(value);
        if (text != dottedText && text != twelveHourText) {
            ++mixed;
        }
    }
    replacer.join();
    EXPECT_EQ(mixed, 0);
    // Put the default back so that later tests do not format with the dotted record.
    SetCurrentLocaleDateSettings(nullptr);
}

}  // namespace
}  // namespace kadrum
