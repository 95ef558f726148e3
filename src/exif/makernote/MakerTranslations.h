#pragma once

#include <string>
#include <string_view>

#include "exif/tags/TagEntry.h"

namespace kadrum {

// Readable forms of maker-note values. The Canon ones add every value they work out to the
// image information of the context (AddMakerTag) and set its traceExpanded.

// The quoted colour mode: "\"MODE2\"" gives "Mode 2 (Adobe RGB)"; an unknown mode stays.
std::string NikonColorModeText(const std::string& text, TranslationContext& context);
// Four fractions of focal lengths and apertures: "180/10, 700/10, 35/10, 45/10" gives
// "18.0-70.0(mm)  F3.5-F4.5", with the locale's decimal separator.
std::string NikonLensText(const std::string& text, TranslationContext& context);
std::string CanonSettingsText(const std::string& text, TranslationContext& context);
std::string CanonShotInfoText(const std::string& text, TranslationContext& context);
std::string CanonCustomText(const std::string& text, TranslationContext& context);

// Item n (from 1) of a text of items separated by ","; items after the first keep their
// leading blank; empty beyond the last.
std::string ListItem(std::string_view text, int n);
// A trace line "\r\n<name> = <item n>", and the item added as a maker tag; empty for a blank
// item.
std::string ItemLine(TranslationContext& context, std::string_view text, const std::string& name,
                     int n);
// As ItemLine with the code text of item n + 1 (the first item of a Canon record is its length).
std::string CodedItemLine(TranslationContext& context, std::string_view text,
                          const std::string& name, int n, std::string_view codeList);
// As ItemLine with the code text of a number.
std::string CodeLine(TranslationContext& context, const std::string& name, int number,
                     std::string_view codeList);

}  // namespace kadrum
