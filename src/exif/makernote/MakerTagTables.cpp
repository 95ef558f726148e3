/*
 * Holds the maker-note tag tables of several camera makers as constexpr rows, and turns each into
 * TTagEntry form the first time its accessor is called. Each accessor keeps its vector in a
 * function-local static, so the span it returns stays valid for the rest of the program and later
 * calls build nothing. A row gives a tag its name, a description, a code list and an optional
 * translation function. MakerNoteWalker::walk finds rows by tag, leaves out entries of rows named
 * Skip in any letter case, and uses a row's translation, when it has one, in place of plain
 * printable text.
 */
#include "exif/makernote/MakerTagTables.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "exif/makernote/MakerTranslations.h"

namespace kadrum {

namespace {

// One maker-note tag as written in the tables below, before tableOf copies it into a TTagEntry.
struct MakerRow {
    std::uint16_t tag;
    const char* name;
    const char* description;  // empty: the name
    // Comma-separated value:text pairs, or empty; the walker hands the matching row's code list to
    // NumberText.
    const char* codeList;
    // Null in most rows. Where it is set, the walker shows the value through this function instead
    // of PrintableText and does not cut the text to printableCharacters.
    TagTranslation translate;
};

// Builds one table in row order, reserving all N entries up front; only the tag, name,
// description, code list and translation are set from the row.
template <std::size_t N>
std::vector<TTagEntry> tableOf(const MakerRow (&rows)[N]) {
    std::vector<TTagEntry> table;
    table.reserve(N);
    for (const MakerRow& row : rows) {
        TTagEntry entry;
        entry.Tag = row.tag;
        entry.Name = row.name;
        // Needs every row's description to point at a string, as each row here does; an empty one
        // makes the name serve as the description.
        entry.Description = *row.description != '\0' ? row.description : row.name;
        entry.CodeList = row.codeList;
        entry.Translate = row.translate;
        table.push_back(std::move(entry));
    }
    return table;
}

// clang-format off
constexpr MakerRow nikonOldRows[] = {
    {0x0002, "FamilyID", "", "", nullptr},
    {0x0003, "Quality", "", "1:Vga Basic,2:Vga Normal,3:Vga Fine,4:SXGA Basic,5:SXGA Normal,6:SXGA Fine,10:2 Mpixel Basic,11:2 Mpixel Normal,12:2 Mpixel Fine", nullptr},
    {0x0004, "ColorMode", "", "1:Color,2:Monochrome", nullptr},
    {0x0005, "ImageAdjustment", "", "0:Normal,1:Bright+,2:Bright-,3:Contrast+,4:Contrast-", nullptr},
    {0x0006, "ISOSpeed", "", "0:ISO80,2:ISO160,4:ISO320,5:ISO100", nullptr},
    {0x0007, "WhiteBalance", "", "0:Auto,1:Preset,2:Daylight,3:Incandescense,4:Fluorescence,5:Cloudy,6:SpeedLight", nullptr},
    {0x0008, "Focus", "", "", nullptr},
    {0x0009, "Skip", "", "", nullptr},
    {0x000A, "DigitalZoom", "", "", nullptr},
    {0x000B, "Converter", "", "0:Not used,1:Used", nullptr},
    {0x0F00, "Skip", "", "", nullptr},
};

// No row here has a code list. LensInformation and the ColorMode row at 0x008D are shown through
// their translations, and the walker leaves out the Skip rows at 0x000A, 0x0010, 0x0011 and
// 0x0F00. The names ColorMode, DigitalZoom and ImageAdjustment each appear under two tags; rows
// are found by tag only, so this does no harm to lookup.
constexpr MakerRow nikonRows[] = {
    {0x0001, "FamilyID", "Family ID", "", nullptr},
    {0x0002, "ISOSpeed", "ISO Speed", "", nullptr},
    {0x0003, "ColorMode", "Color Mode", "", nullptr},
    {0x0004, "Quality", "", "", nullptr},
    {0x0005, "WhiteBalance", "White Balance", "", nullptr},
    {0x0006, "ImageSharpening", "Image Sharpening", "", nullptr},
    {0x0007, "FocusMode", "Focus Mode", "", nullptr},
    {0x0008, "FlashSetting", "Flash Setting", "", nullptr},
    {0x0009, "AutoFlashMode", "Auto Flash Mode", "", nullptr},
    {0x000A, "Skip", "", "", nullptr},
    {0x000B, "WhiteBiasValue", "White Bias Value", "", nullptr},
    {0x000F, "DigitalZoom", "Digital Zoom", "", nullptr},
    {0x0010, "Skip", "", "", nullptr},
    {0x0011, "Skip", "", "", nullptr},
    {0x0080, "ImageAdjustment", "Image Adjustment", "", nullptr},
    {0x0081, "ImageAdjustment", "Image Adjustment", "", nullptr},
    {0x0082, "Adapter", "", "", nullptr},
    {0x0084, "LensInformation", "Lens information", "", NikonLensText},
    {0x0085, "ManualFocusDistance", "Manual Focus Distance", "", nullptr},
    {0x0086, "DigitalZoom", "Digital Zoom", "", nullptr},
    {0x0088, "FocusArea", "Focus Area", "", nullptr},
    {0x0089, "Mode", "", "", nullptr},
    {0x008D, "ColorMode", "Color Mode", "", NikonColorModeText},
    {0x008F, "SceneMode", "Scene Mode", "", nullptr},
    {0x0092, "HueAdjustment", "Hue Adjustment", "", nullptr},
    {0x0094, "Saturation", "", "", nullptr},
    {0x0095, "NoiseReduction", "Noise Reduction", "", nullptr},
    {0x0F00, "Skip", "", "", nullptr},
};

// Only JpegQual and Macro have code lists, and no row has a translation. The rows at 0x0203,
// 0x0205, 0x0206 and 0x0F00 are named Skip and left out.
constexpr MakerRow olympusRows[] = {
    {0x0200, "SpecialMode", "", "", nullptr},
    {0x0201, "JpegQual", "", "1:SQ,2:HQ,3:SHQ,4:Raw", nullptr},
    {0x0202, "Macro", "", "0:Normal,1:Macro", nullptr},
    {0x0203, "Skip", "", "", nullptr},
    {0x0204, "DigiZoom", "Digital Zoom Ratio", "", nullptr},
    {0x0205, "Skip", "", "", nullptr},
    {0x0206, "Skip", "", "", nullptr},
    {0x0207, "Firmware", "", "", nullptr},
    {0x0208, "PictInfo", "Picture Info", "", nullptr},
    {0x0209, "CameraID", "Camera ID", "", nullptr},
    {0x0F00, "Skip", "", "", nullptr},
    {0x1004, "FlashMode", "Flash Mode", "", nullptr},
    {0x1006, "Bracket", "", "", nullptr},
    {0x100B, "FocusMode", "Focus Mode", "", nullptr},
    {0x100C, "FocusDistance", "Focus Distance", "", nullptr},
    {0x100D, "Zoom", "", "", nullptr},
    {0x100E, "MacroFocus", "Macro Focus", "", nullptr},
    {0x100F, "Sharpness", "", "", nullptr},
    {0x1011, "ColorMatrix", "Color Matrix", "", nullptr},
    {0x1012, "BlackLevel", "Black Level", "", nullptr},
    {0x1015, "WhiteBalance", "White Balance", "", nullptr},
    {0x1017, "RedBias", "Red Bias", "", nullptr},
    {0x1018, "BlueBias", "Blue Bias", "", nullptr},
    {0x101A, "SerialNumber", "", "", nullptr},
    {0x1023, "FlashBias", "Flash Bias", "", nullptr},
    {0x1029, "Contrast", "", "", nullptr},
    {0x102A, "SharpnessFactor", "Sharpness Factor", "", nullptr},
    {0x102B, "ColorControl", "Color Control", "", nullptr},
    {0x102C, "ValidBits", "Valid Bits", "", nullptr},
    {0x102D, "Coring", "Coring Filter", "", nullptr},
    {0x102E, "FinalWidth", "Final Width", "", nullptr},
    {0x102F, "FinalHeight", "Final Height", "", nullptr},
    {0x1034, "CompressionRatio", "Compression Ratio", "", nullptr},
};

// Has one row for each tag from 0x0001 to 0x001A. Fourteen of them are named Skip, so the walker
// keeps only the other twelve tags.
constexpr MakerRow casioRows[] = {
    {0x0001, "RecordingMode", "", "1:Single Shutter,2:Panorama,3:Night Scene,4:Portrait,5:Landscape", nullptr},
    {0x0002, "Quality", "", "1:Economy,2:Normal,3:Fine", nullptr},
    {0x0003, "FocusingMode", "", "2:Macro,3:Auto Focus,4:Manual Focus,5:Infinity", nullptr},
    {0x0004, "FlashMode", "", "1:Auto,2:On,3:Off,4:Red Eye Reduction", nullptr},
    {0x0005, "FlashIntensity", "", "11:Weak,13:Normal,15:Strong", nullptr},
    {0x0006, "ObjectDistance", "", "", nullptr},
    {0x0007, "WhiteBalance", "", "1:Auto,2:Tungsten,3:Daylight,4:Fluorescent,5:Shade,129:Manual", nullptr},
    {0x0008, "Skip", "", "", nullptr},
    {0x0009, "Skip", "", "", nullptr},
    {0x000A, "DigitalZoom", "", "65536:Off,65537:2X Digital Zoom", nullptr},
    {0x000B, "Sharpness", "", "0:Normal,1:Soft,2:Hard", nullptr},
    {0x000C, "Contrast", "", "0:Normal,1:Low,2:High", nullptr},
    {0x000D, "Saturation", "", "0:Normal,1:Low,2:High", nullptr},
    {0x000E, "Skip", "", "", nullptr},
    {0x000F, "Skip", "", "", nullptr},
    {0x0010, "Skip", "", "", nullptr},
    {0x0011, "Skip", "", "", nullptr},
    {0x0012, "Skip", "", "", nullptr},
    {0x0013, "Skip", "", "", nullptr},
    {0x0014, "CCDSensitivity", "", "64:Normal,125:+1.0,250:+2.0,244:+3.0,80:Normal,100:High", nullptr},
    {0x0015, "Skip", "", "", nullptr},
    {0x0016, "Skip", "", "", nullptr},
    {0x0017, "Skip", "", "", nullptr},
    {0x0018, "Skip", "", "", nullptr},
    {0x0019, "Skip", "", "", nullptr},
    {0x001A, "Skip", "", "", nullptr},
};

// The row for 0x2013 comes before 0x2012. The walker scans the whole table for each entry, so row
// order matters only among rows with the same tag, and no tag repeats here. The PIM description is
// not empty, so it is kept as written, leading tab included. Quality appears at 0x0008 and at
// 0x3002 with different code lists.
constexpr MakerRow casioQvcRows[] = {
    {0x0002, "ThumbnailDimensions", "Thumbnail Dimensions", "", nullptr},
    {0x0003, "ThumbnailSize", "Thumbnail Size", "", nullptr},
    {0x0004, "ThumbnailOffset", "Thumbnail OffSet", "", nullptr},
    {0x0008, "Quality", "", "1:Fine,2:Super Fine", nullptr},
    {0x0009, "ImageSize", "", "0:640 x 480,4:1600 x 1200,5:2048 x 1536,20:2288 x 1712,21:2592 x 1944,22:2304 x 1728,36:3008 x 2008", nullptr},
    {0x000D, "FocusMode", "", "0:Normal,1:Macro", nullptr},
    {0x0014, "IsoSensitivity", "", "3:50,4:64,6:100,9:200", nullptr},
    {0x0019, "WhiteBalance", "", "0:Auto,1:Daylight,2:Shade,3:Tungsten,4:Fluorescent,5:Manual", nullptr},
    {0x001D, "FocalLength", "Focal Length (.1 mm)", "", nullptr},
    {0x001F, "Saturation", "", "0:-1,1:Normal,2:+1", nullptr},
    {0x0020, "Contrast", "", "0:-1,1:Normal,2:+1", nullptr},
    {0x0021, "Sharpness", "", "0:-1,1:Normal,2:+1", nullptr},
    {0x0E00, "PIM", "\tPrint Image Matching Info", "", nullptr},
    {0x2000, "Skip", "", "", nullptr},
    {0x2001, "Skip", "", "", nullptr},
    {0x2002, "Skip", "", "", nullptr},
    {0x2003, "Skip", "", "", nullptr},
    {0x2011, "WhiteBalanceBias", "White Balance Bias", "", nullptr},
    {0x2013, "Skip", "", "", nullptr},
    {0x2012, "WhiteBalance", "White Balance", "0:Manual,1:Auto,4:Flash,12:Flash", nullptr},
    {0x2021, "Skip", "", "", nullptr},
    {0x2022, "ObjectDistance", "Object Distance (mm)", "", nullptr},
    {0x2023, "Skip", "", "", nullptr},
    {0x2031, "Skip", "", "", nullptr},
    {0x2032, "Skip", "", "", nullptr},
    {0x2033, "Skip", "", "", nullptr},
    {0x2034, "FlashDistance", "Flash Distance", "", nullptr},
    {0x3000, "RecordMode", "Record Mode", "2:Normal", nullptr},
    {0x3001, "SelfTimer", "Self Timer", "0:Off,1:On", nullptr},
    {0x3002, "Quality", "", "1:Economy,2:Normal,3:Fine", nullptr},
    {0x3003, "FocusMode", "Focus Mode", "1:Fixed,3:Auto Focus,6:Multi-Area Auto Focus", nullptr},
    {0x3005, "Skip", "", "", nullptr},
    {0x3006, "TimeZone", "Time Zone", "", nullptr},
    {0x3007, "BestshotMode", "Bestshot Mode", "0:Off,1:On", nullptr},
    {0x3011, "Skip", "", "", nullptr},
    {0x3012, "Skip", "", "", nullptr},
    {0x3013, "Skip", "", "", nullptr},
    {0x3014, "CCDSensitivity", "CCD Sensitivity", "", nullptr},
    {0x3015, "ColorMode", "Color Mode", "0:Off,1:On", nullptr},
    {0x3016, "Enhancement", "", "0:Off,1:On", nullptr},
    {0x3017, "Filter", "", "0:Off,1:On", nullptr},
    {0x3018, "Skip", "", "", nullptr},
    {0x3019, "Skip", "", "", nullptr},
    {0x301A, "Skip", "", "", nullptr},
    {0x301B, "Skip", "", "", nullptr},
};

// Some code lists give one text to more than one value, so the shown text does not tell which of
// them was stored. The names ContTake/Bracket and Focusmode are kept as written. The rows at
// 0x1032 and 0x1200 are Skip.
constexpr MakerRow fujiRows[] = {
    {0x0000, "Version", "", "", nullptr},
    {0x1000, "Quality", "", "", nullptr},
    {0x1001, "Sharpness", "", "1:Soft,2:Soft,3:Normal,4:Hard,5:Hard", nullptr},
    {0x1002, "WhiteBalance", "", "0:Auto,256:Daylight,512:Cloudy,768:DaylightColor-fluorescence,769:DaywhiteColor-fluorescence,770:White-fluorescence,1024:Incandenscense,3840:Custom white balance.", nullptr},
    {0x1003, "Color", "", "0:Normal,256:High,512:Low", nullptr},
    {0x1004, "Tone", "", "0:Normal,256:High,512:Low", nullptr},
    {0x1010, "FlashMode", "", "0:Auto,1:On,2:Off,3:Red-eye reduction", nullptr},
    {0x1011, "FlashStrength", "", "", nullptr},
    {0x1020, "Macro", "", "0:Off,1:On", nullptr},
    {0x1021, "Focusmode", "", "0:Auto Focus,1:Manual Focus", nullptr},
    {0x1030, "SlowSync", "", "0:Off,1:On", nullptr},
    {0x1031, "PictureMode", "", "0:Auto,1:Portrait scene,2:Landscape scene,4:Sports scene,5:Night scene,6:Program AE,256:Aperture prior AE,512:Shutter prior AE,768:Manual exposure", nullptr},
    {0x1032, "Skip", "", "", nullptr},
    {0x1100, "ContTake/Bracket", "", "0:Off,1:On", nullptr},
    {0x1200, "Skip", "", "", nullptr},
    {0x1300, "BlurWarning", "", "0:No blur warning,1:Blur warning", nullptr},
    {0x1301, "FocusWarning", "", "0:Auto Focus good,1:Out of focus", nullptr},
    {0x1302, "AEWarning", "", "0:AE good,1:Over exposure", nullptr},
};

// ExposureInfo1, ExposureInfo2 and CustomFunctions are shown through their translations, and no
// row has a code list. Eight rows are Skip. Tag 0x0005 has no row, so an entry with it is traced
// as Unknown and not added.
constexpr MakerRow canonRows[] = {
    {0x0000, "Skip", "", "", nullptr},
    {0x0001, "ExposureInfo1", "", "", CanonSettingsText},
    {0x0002, "Skip", "", "", nullptr},
    {0x0003, "Skip", "", "", nullptr},
    {0x0004, "ExposureInfo2", "", "", CanonShotInfoText},
    {0x0006, "ImageType", "", "", nullptr},
    {0x0007, "FirmwareVersion", "", "", nullptr},
    {0x0008, "ImageNumber", "", "", nullptr},
    {0x0009, "OwnerName", "", "", nullptr},
    {0x000A, "Skip", "", "", nullptr},
    {0x000B, "Skip", "", "", nullptr},
    {0x000C, "CameraSerialNumber", "", "", nullptr},
    {0x000D, "Skip", "", "", nullptr},
    {0x000E, "Skip", "", "", nullptr},
    {0x000F, "CustomFunctions", "", "", CanonCustomText},
    {0x0010, "Skip", "", "", nullptr},
};

constexpr MakerRow epsonRows[] = {
    {0x0200, "Special Mode", "", "", nullptr},
    {0x0201, "JpegQuality", "", "", nullptr},
    {0x0202, "Macro", "", "", nullptr},
    {0x0203, "Skip", "", "", nullptr},
    {0x0204, "DigiZoom", "", "", nullptr},
    {0x0209, "CameraID", "", "", nullptr},
    {0x020A, "Comments", "", "", nullptr},
    {0x020B, "Width", "", "", nullptr},
    {0x020C, "Height", "", "", nullptr},
    {0x020D, "SoftRelease", "", "", nullptr},
    {0x0300, "??", "", "", nullptr},
    {0x0F00, "skip", "", "", nullptr},
};

// Here 0x0F00 is a kept row named DataDump, not Skip, so its value reaches the trace and the tag
// list.
constexpr MakerRow sanyoRows[] = {
    {0x0200, "Special Mode", "", "", nullptr},
    {0x0201, "JpegQuality", "", "", nullptr},
    {0x0202, "Macro", "", "", nullptr},
    {0x0203, "Skip", "", "", nullptr},
    {0x0204, "DigiZoom", "", "", nullptr},
    {0x0F00, "DataDump", "", "", nullptr},
};

// Has just two rows; any other tag in a note walked with this table is traced as Unknown and not
// added.
constexpr MakerRow minoltaRows[] = {
    {0x0000, "ModelID", "", "", nullptr},
    {0x0E00, "PIMdata", "", "", nullptr},
};
// clang-format on

}  // namespace

// Eleven entries, two of them named Skip. The static is set up once, even when calls overlap, as
// the language requires for function-local statics.
std::span<const TTagEntry> NikonOldTags() {
    static const std::vector<TTagEntry> table = tableOf(nikonOldRows);
    return table;
}

// Twenty-eight entries, in row order.
std::span<const TTagEntry> NikonTags() {
    static const std::vector<TTagEntry> table = tableOf(nikonRows);
    return table;
}

// Thirty-three entries, in rising tag order.
std::span<const TTagEntry> OlympusTags() {
    static const std::vector<TTagEntry> table = tableOf(olympusRows);
    return table;
}

// Twenty-six entries, one per consecutive tag.
std::span<const TTagEntry> CasioTags() {
    static const std::vector<TTagEntry> table = tableOf(casioRows);
    return table;
}

// Forty-five entries, in row order rather than strict tag order.
std::span<const TTagEntry> CasioQvcTags() {
    static const std::vector<TTagEntry> table = tableOf(casioQvcRows);
    return table;
}

// Eighteen entries.
std::span<const TTagEntry> FujiTags() {
    static const std::vector<TTagEntry> table = tableOf(fujiRows);
    return table;
}

// Sixteen entries, three of them translated.
std::span<const TTagEntry> CanonTags() {
    static const std::vector<TTagEntry> table = tableOf(canonRows);
    return table;
}

// Twelve entries.
std::span<const TTagEntry> EpsonTags() {
    static const std::vector<TTagEntry> table = tableOf(epsonRows);
    return table;
}

// Six entries.
std::span<const TTagEntry> SanyoTags() {
    static const std::vector<TTagEntry> table = tableOf(sanyoRows);
    return table;
}

// Two entries.
std::span<const TTagEntry> MinoltaTags() {
    static const std::vector<TTagEntry> table = tableOf(minoltaRows);
    return table;
}

}  // namespace kadrum
