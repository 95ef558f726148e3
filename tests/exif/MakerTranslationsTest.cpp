/*
 * Checks the maker-note translators that turn Canon and Nikon value lists into readable text, and
 * the ListItem helper they read items with. Each fixture test owns an image information built with
 * BuildEverything and a translation context over it. The Canon custom-function translator returns
 * one "\r\n"-led line per setting and also adds a name and value entry to that information's tag
 * list, which makerTags reads back. The Nikon lens test swaps the shared locale settings for each
 * case and puts the saved ones back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datetime/LocaleDateSettings.h"
#include "exif/ImgData.h"
#include "exif/makernote/MakerTranslations.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {
namespace {

// A translation context over an image information of its own.
class Translating : public ::testing::Test {
  protected:
    TImageInfo m_info{BuildEverything};
    // m_info is declared first so it is built before the context that refers to it; reordering
    // these two fields would hand the context an unbuilt object.
    TranslationContext m_context{m_info};

    // Renders each tag entry as "Name=Text" so a test can compare the whole list, in order,
    // against one vector.
    std::vector<std::string> makerTags() const {
        std::vector<std::string> tags;
        for (const TTagEntry& entry : m_info.TagList) {
            tags.push_back(std::string(entry.Name) + "=" + entry.Text);
        }
        return tags;
    }
};

TEST_F(Translating, CanonCustomFunctionsGiveOneLineEach) {
    EXPECT_EQ(CanonCustomText("8, 257, 513, 769", m_context),
              "\r\nNoise Reduction =  On\r\nShutter AE Lock Button = AE lock/AF"
              "\r\nMirror Lockup = Enable");
    EXPECT_TRUE(m_context.traceExpanded);
    // Each entry keeps its value exactly as it follows " = " in the text, so the noise reduction
    // entry keeps its leading blank (" On").
    EXPECT_EQ(makerTags(),
              (std::vector<std::string>{"Noise Reduction= On", "Shutter AE Lock Button=AE lock/AF",
                                        "Mirror Lockup=Enable"}));
}

// Only the AEB sequence item yields a line; items that cannot be read are passed over without an
// empty line or an error.
TEST_F(Translating, CanonCustomFunctionsPassOverWhatTheyCannotRead) {
    // Not a number, a function above 15, a setting outside the list, AEB sequence 2.
    EXPECT_EQ(CanonCustomText("x, 4097, 265, 1794", m_context),
              "\r\nAEB Sequence = - 0 + / Enabled");
}

TEST_F(Translating, CanonSettingsReadTheirElements) {
    // Element 1 (macro mode) is 2, the self timer (item 2) is the same element.
    const std::string shown = CanonSettingsText("40, 2", m_context);
    EXPECT_EQ(shown, "\r\nMacro mode = Normal\r\nSelf Timer =  2");
    EXPECT_TRUE(m_context.traceExpanded);
}

TEST_F(Translating, CanonSettingsChosenCodeLists) {
    // 33 items, all "0" except the four set below, joined with ", " into the list text the
    // translator reads.
    std::vector<std::string> items(33, "0");
    items[17] = "3";      // metering
    items[19] = "12289";  // AF point
    items[20] = "1";      // exposure mode
    items[32] = "1";      // focus continuous
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : ", ") + items[i];
    }
    const std::string shown = CanonSettingsText(text, m_context);
    EXPECT_NE(shown.find("\r\nMetering Mode = Evaluative"), std::string::npos);
    EXPECT_NE(shown.find("\r\nAF Point = Auto AF point selection"), std::string::npos);
    EXPECT_NE(shown.find("\r\nExposure Mode = Program AE"), std::string::npos);
    EXPECT_NE(shown.find("\r\nFocus Mode = Continuous"), std::string::npos);
    // Two lines carry the name Focus Mode, so both values are looked for; One-Shot comes with the
    // zero-filled items.
    EXPECT_NE(shown.find("\r\nFocus Mode = One-Shot"), std::string::npos);
}

TEST_F(Translating, CanonShotInfo) {
    std::vector<std::string> items(20, "0");
    items[7] = "1";
    // 65504 is -32 when read as a signed 16-bit number; the expected text for it is -1 EV.
    items[15] = "65504";
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : ", ") + items[i];
    }
    const std::string shown = CanonShotInfoText(text, m_context);
    EXPECT_NE(shown.find("\r\nWhite balance = Sunny"), std::string::npos);
    EXPECT_NE(shown.find("\r\nFlash bias = -1 EV"), std::string::npos);
}

struct LensCase {
    const char* separator;
    const char* text;
    const char* expected;
};

TEST_F(Translating, NikonLensUsesTheLocaleDecimalSeparator) {
    // The current locale settings are shared by the whole program, so they are saved here and
    // restored after the loop; EXPECT failures do not leave the loop early, so the restore is
    // always reached.
    const LocaleSnapshot saved = CurrentLocaleDateSettings();
    // The third case has a non-number and only three items, yet the text still has all four parts,
    // with zeros where nothing could be read.
    const LensCase cases[] = {
        {".", "180/10, 700/10, 35/10, 45/10", "18.0-70.0(mm)  F3.5-F4.5"},
        {",", "180/10, 700/10, 35/10, 45/10", "18,0-70,0(mm)  F3,5-F4,5"},
        {".", "50/1, x, 18/10", "50.0-0.0(mm)  F0.0-F1.8"},
    };
    for (const LensCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a copy of the saved settings and changes only the decimal
        // separator.
        auto settings = std::make_shared<LocaleDateSettings>(*saved);
        settings->decimalSeparator = c.separator;
        SetCurrentLocaleDateSettings(settings);
        EXPECT_EQ(NikonLensText(c.text, m_context), c.expected);
    }
    SetCurrentLocaleDateSettings(saved);
}

TEST_F(Translating, NikonColorMode) {
    // Known modes are matched inside the quotes; an unknown one comes back unquoted, as it stood.
    EXPECT_EQ(NikonColorModeText("\"MODE1\"", m_context), "Mode1 (sRGB)");
    EXPECT_EQ(NikonColorModeText("\"MODE2\"", m_context), "Mode 2 (Adobe RGB)");
    EXPECT_EQ(NikonColorModeText("\"MODE3\"", m_context), "Mode 3 (sRGB): higher saturation");
    EXPECT_EQ(NikonColorModeText("\"COLOR\"", m_context), "COLOR");
    // A plain lookup like this leaves traceExpanded false, unlike the Canon list expansions.
    EXPECT_FALSE(m_context.traceExpanded);
}

TEST(MakerListItems, ItemsOfACommaList) {
    // Items are counted from 1 and split only at commas, so the blank after a comma stays with the
    // next item; past the end, or on an empty text, the result is empty.
    EXPECT_EQ(ListItem("8, 257, 513", 1), "8");
    EXPECT_EQ(ListItem("8, 257, 513", 3), " 513");
    EXPECT_EQ(ListItem("8, 257, 513", 4), "");
    EXPECT_EQ(ListItem("", 1), "");
}

}  // namespace
}  // namespace kadrum
