/*
 * Turns maker-note values into readable text. Canon records and custom-function lists arrive as
 * comma-separated numbers. recordLines walks a fixed table of RecordItem rows; each row picks one
 * list item with ListItem, may look it up in a code list with CodeText, and hands the result to
 * valueLine. valueLine records the value as a maker tag and builds a "\r\n<name> = <value>" trace
 * line. The two Nikon functions only reshape their text and leave the context untouched.
 */
#include "exif/makernote/MakerTranslations.h"

#include <array>

#include "base/Exception.h"
#include "datetime/LocaleDateSettings.h"
#include "exif/tags/TagValueText.h"
#include "exif/text/PrintfText.h"
#include "exif/text/TextBytes.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {

namespace {

// One field of a Canon record. A coded row is looked up in codeList through CodedItemLine, which
// reads list item n + 1. Any other row is passed on as it stands through ItemLine, which reads
// list item n.
struct RecordItem {
    const char* name;
    bool coded;
    int n;
    const char* codeList;
};

// The camera settings record: element 0 is its length, so a coded item n reads element n.
constexpr std::array<RecordItem, 20> canonSettings = {{
    {"Macro mode", true, 1, "1:Macro,2:Normal"},
    {"Self Timer", false, 2, ""},
    {"Compression Rate", true, 3, "0:SuperFine,1:Fine,2:Normal,3:Basic,5:SuperFine"},
    {"Flash Mode", true, 4,
     "0:Not fired,1:Auto,2:On,3:Red-eye,4:Slow sync,5:Auto+red-eye,6:On+red eye,16:External "
     "flash"},
    {"Drive Mode", true, 5, "0:Single,1:Continuous"},
    {"Focus Mode", true, 7, "0:One-Shot,1:AI Servo,2:AI Focus,3:MF,4:Single,5:Continuous,6:MF"},
    {"Image Size", true, 10, "0:Large,1:Medium,2:Small,4:5MPixel,5:2 MPixel,6:1.5 MPixel"},
    {"Easy Shoot", true, 11,
     "0:Full Auto,1:Manual,2:Landscape,3:Fast Shutter,4:Slow Shutter,5:Night,6:B&W,7:Sepia,8:"
     "Portrait,9:Sports,10:Macro/Close-Up,11:Pan Focus"},
    {"Contrast", true, 13, "65535:Low,0:Normal,1:High"},
    {"Saturation", true, 14, "65535:Low,0:Normal,1:High"},
    {"Sharpness", true, 15, "65535:Low,0:Normal,1:High"},
    {"CCD ISO", true, 16, "0:Not used,15:auto,16:50,17:100,18:200,19:400"},
    {"Metering Mode", true, 17,
     "0:Default,1:Spot,2:Average,3:Evaluative,4:Partial,5:Center-weighted average"},
    {"AF Point", true, 19,
     "8197:Manual AF point selection,12288:None (MF),12289:Auto AF point selection,12290:Right,"
     "12291:Center,12292:Left,16385:Auto AF point selection,16390:Face Detect"},
    {"Exposure Mode", true, 20,
     "0:Easy,1:Program AE,2:Shutter speed priority AE,3:Aperture-priority AE,4:Manual,5:Depth-"
     "of-field AE,6:M-Dep,7:Bulb"},
    {"Long focal", false, 24, ""},
    {"Short focal", false, 25, ""},
    {"Focal Units", false, 26, ""},
    {"Flash Details", false, 29, ""},
    {"Focus Mode", true, 32, "0:Single,1:Continuous,8:Manual"},
}};

// Same record layout as canonSettings. In the flash bias codes, negative biases appear as 16-bit
// values: 65472 is 65536 − 64, the mirror of 64 for 2 EV.
constexpr std::array<RecordItem, 6> canonShotInfo = {{
    {"White balance", true, 7, "0:Auto,1:Sunny,2:Cloudy,3:Tungsten,4:Flourescent,5:Flash,6:Custom"},
    {"Sequence Number", false, 9, ""},
    {"OpticalZoom Step", false, 11, ""},
    {"AF point", false, 14, ""},
    {"Flash bias", true, 15,
     "65472:-2 EV,65484:-1.67 EV,65488:-1.50 EV,65492:-1.33 EV,65504:-1 EV,65516:-0.67 EV,65520:-"
     "0.50 EV,65524:-0.33 EV,0:0 EV,12:0.33 EV,16:0.50 EV,20:0.67 EV,32:1 EV,44:1.33 EV,48:1.50 "
     "EV,52:1.67 EV,64:2 EV"},
    {"Distance", false, 19, ""},
}};

// Row i − 1 of canonCustomFunctions describes custom function i; codeList keys are the setting
// numbers.
struct CustomFunction {
    const char* name;
    const char* codeList;
};

// Custom functions 1 to 15.
constexpr std::array<CustomFunction, 15> canonCustomFunctions = {{
    {"Noise Reduction", "0: Off,1: On"},
    {"Shutter AE Lock Button", "0:AF/AE lock,1:AE lock/AF,2:AF/AF lock,3:AE+release/AE+AF"},
    {"Mirror Lockup", "0:Disable,1:Enable"},
    {"Exposure Level", "0:1/2 stop,1:1/3 stop"},
    {"AF Assist", "0:On (auto),1:Off"},
    {"AV Shutter Speed", "0:Automatic,1: 1/200 (fixed)"},
    // The sequences are written without commas, which would end a code text.
    {"AEB Sequence", "0:0 - + / Enabled,1:0 - + / Disabled,2:- 0 + / Enabled,3:- 0 + / Disabled"},
    {"Shutter Sync", "0:1st-curtain sync,1: 2nd-curtain sync"},
    {"Lens AF Button", "0:AF stop,1:Operate AF,2:Lock AE and start timer"},
    {"Fill Flash Reduction", "0:Enable,1:Disable"},
    {"Menu Return", "0:Top,1:Previous (volatile),2:Previous"},
    {"Set Button", "0:Not assigned,1:Change quality,2:Change ISO speed,3:Select parameters"},
    {"Sensor Cleaning", "0:Disable,1:Enable"},
    {"Superimposed Display", "0: On,1: Off"},
    {"Shutter Release w/o CF Card", "0:Enable,1:Disable"},
}};

// Concatenates the trace lines of all rows in table order. traceExpanded is set even when every
// item is blank and no line results.
template <std::size_t N>
std::string recordLines(TranslationContext& context, std::string_view text,
                        const std::array<RecordItem, N>& items) {
    context.traceExpanded = true;
    std::string lines;
    for (const RecordItem& item : items) {
        lines += item.coded ? CodedItemLine(context, text, item.name, item.n, item.codeList)
                            : ItemLine(context, text, item.name, item.n);
    }
    return lines;
}

std::string valueLine(TranslationContext& context, const std::string& name,
                      const std::string& value) {
    // A blank value produces no line and no maker tag, so absent record items leave no trace.
    if (trimBlanks(value).empty()) {
        return {};
    }
    context.imageInfo.AddMakerTag(name, value, formatAscii);
    return "\r\n" + name + " = " + value;
}

// The part of `rest` up to the next ", ", which is taken off; empty (and `rest` kept) when there
// is no further ", ".
std::string_view nextLensPart(std::string_view& rest) {
    const std::size_t separator = rest.find(", ");
    if (separator == std::string_view::npos) {
        return {};
    }
    const std::string_view part = rest.substr(0, separator);
    rest.remove_prefix(separator + 2);
    return part;
}

// printfNumber gives, for example, "18.0". Its first '.' is swapped for the locale separator, so
// "," yields "18,0".
std::string oneDecimal(double value, const std::string& decimalSeparator) {
    std::string text = printfNumber("%0.1f", value);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

}  // namespace

// Each pass drops the text up to and including the next comma. For "a,b,c" and n = 2, one pass
// leaves "b,c" and "b" is returned. An n of 0 or 1 gives the first item. Running out of commas
// empties the text, so the result is "".
std::string ListItem(std::string_view text, int n) {
    for (int i = 1; i < n; ++i) {
        const std::size_t comma = text.find(',');
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return std::string(text.substr(0, text.find(',')));
}

std::string ItemLine(TranslationContext& context, std::string_view text, const std::string& name,
                     int n) {
    return valueLine(context, name, ListItem(text, n));
}

std::string CodedItemLine(TranslationContext& context, std::string_view text,
                          const std::string& name, int n, std::string_view codeList) {
    return valueLine(context, name, CodeText(codeList, ListItem(text, n + 1)));
}

std::string CodeLine(TranslationContext& context, const std::string& name, int number,
                     std::string_view codeList) {
    // The number is turned into decimal text first, so it matches code lists keyed in decimal,
    // such as "8197".
    return valueLine(context, name, CodeText(codeList, std::to_string(number)));
}

std::string NikonColorModeText(const std::string& text, TranslationContext& /*context*/) {
    // Position 0 holds the opening quote, so five characters from 1 are taken. A text of one
    // character or none gives an empty mode, which is returned as it is.
    const std::string mode = text.size() > 1 ? text.substr(1, 5) : std::string();
    if (mode == "MODE1") {
        return "Mode1 (sRGB)";
    }
    if (mode == "MODE2") {
        return "Mode 2 (Adobe RGB)";
    }
    if (mode == "MODE3") {
        return "Mode 3 (sRGB): higher saturation";
    }
    return mode;
}

std::string NikonLensText(const std::string& text, TranslationContext& /*context*/) {
    std::string_view rest = text;
    std::array<double, 4> numbers{};
    // The first three numbers are split off at ", ". The fourth is whatever text remains after
    // them.
    for (std::size_t i = 0; i < 3; ++i) {
        numbers[i] = FractionValue(nextLensPart(rest));
    }
    numbers[3] = FractionValue(rest);
    // The separator is read from the current locale settings on each call.
    const std::string separator = CurrentLocaleDateSettings()->decimalSeparator;
    return oneDecimal(numbers[0], separator) + "-" + oneDecimal(numbers[1], separator) + "(mm)  F" +
           oneDecimal(numbers[2], separator) + "-F" + oneDecimal(numbers[3], separator);
}

std::string CanonSettingsText(const std::string& text, TranslationContext& context) {
    return recordLines(context, text, canonSettings);
}

std::string CanonShotInfoText(const std::string& text, TranslationContext& context) {
    return recordLines(context, text, canonShotInfo);
}

std::string CanonCustomText(const std::string& text, TranslationContext& context) {
    context.traceExpanded = true;
    std::string lines;
    std::string_view rest = text;
    // Every comma-separated item is visited, including the one after the last comma.
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        // An item that is not a whole number is passed over.
        if (const std::optional<int> value = textToIntOrNone(item)) {
            // The high byte of a value names the function and the low byte its setting. For
            // example, 257 gives function 1 (Noise Reduction) with setting 1. Values whose
            // function falls outside 1 to 15 produce no line; negative values fall below 1 because
            // the division truncates toward zero.
            const int function = *value / 256;
            if (function >= 1 && function <= static_cast<int>(canonCustomFunctions.size())) {
                const CustomFunction& row =
                    canonCustomFunctions[static_cast<std::size_t>(function - 1)];
                lines += CodeLine(context, row.name, *value % 256, row.codeList);
            }
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return lines;
}

}  // namespace kadrum
