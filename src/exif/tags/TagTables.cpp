/*
 * Builds the EXIF tag definition tables from constant rows and finds definitions by tag number or
 * by name. Each row becomes a TTagEntry once, on the first call to mainTagTable or gpsTagTable,
 * and the result lives in a function-local static for the rest of the program. The main table ends
 * with an extra "Unknown" entry at index mainTagRowCount, and TagDefinition returns it whenever no
 * row matches, for either directory kind. Lookup by number goes through a sorted index built once
 * per kind, where the last of several rows with one tag wins. Lookup by name scans the main rows
 * in order, ignoring ASCII case, and returns the first match.
 */
#include "exif/tags/TagTables.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <string>
#include <vector>

#include "exif/tags/TagTranslations.h"
#include "exif/tags/TagValueText.h"

namespace kadrum {

namespace {

// The translations of these tables need nothing but the value text.
template <std::string (*translation)(const std::string&)>
std::string withoutContext(const std::string& text, TranslationContext& /*context*/) {
    // Only the text is passed on and the context is dropped, so translations reached through this
    // wrapper never add values to imageInfo and never set traceExpanded.
    return translation(text);
}

// A row holds only plain pointers to string literals, so the tables can be constexpr and the views
// an entry takes of them stay valid for the whole program.
struct TagRow {
    std::uint16_t tag;
    // The name also serves as the key for DefinitionIndex, and for the description when that is
    // empty.
    const char* name;
    // An empty text here means the description is made from the name when the entry is built.
    const char* description;
    // A comma-separated list of code:text pairs, passed on unchanged to the entry's CodeList.
    const char* codeList;
    // Passed on unchanged as the entry's FormatText.
    const char* formatText;
    // nullptr when the tag has no translation; otherwise one of the withoutContext wrappers.
    TagTranslation translate;
};

// clang-format off
constexpr TagRow mainRows[] = {
    {0x0001, "InteroperabilityIndex", "", "", "", nullptr},
    {0x0002, "InteroperabilityVersion", "", "", "", nullptr},
    {0x000B, "ACDComment", "", "", "", nullptr},
    {0x00FE, "NewSubfileType", "", "", "", nullptr},
    {0x00FF, "SubfileType", "", "", "", nullptr},
    {0x0100, "ImageWidth", "", "", "", nullptr},
    {0x0101, "ImageLength", "", "", "", nullptr},
    {0x0102, "BitsPerSample", "", "", "", nullptr},
    {0x0103, "Compression", "", "6:Jpeg,3:Uncompressed,1:TIFF", "", nullptr},
    {0x0106, "PhotometricInterpretation", "", "1:Monochrome, 2:RGB, 6:YCbCr", "", nullptr},
    {0x010A, "FillOrder", "", "", "", nullptr},
    {0x010D, "DocumentName", "", "", "", nullptr},
    {0x010E, "ImageDescription", "", "", "", nullptr},
    {0x010F, "Make", "", "", "", nullptr},
    {0x0110, "Model", "", "", "", nullptr},
    {0x0111, "StripOffsets", "", "", "", nullptr},
    {0x0112, "Orientation", "", "1:Normal,3:Rotated 180°,6:CounterClockwise 90°,8:Clockwise 90°", "", nullptr},
    {0x0115, "SamplesPerPixel", "", "", "", nullptr},
    {0x0116, "RowsPerStrip", "", "", "", nullptr},
    {0x0117, "StripByteCounts", "", "", "", nullptr},
    {0x0118, "MinSampleValue", "", "", "", nullptr},
    {0x0119, "MaxSampleValue", "", "", "", nullptr},
    {0x011A, "XResolution", "", "", "%5.2f", nullptr},
    {0x011B, "YResolution", "", "", "%5.2f", nullptr},
    {0x011C, "PlanarConfiguration", "", "", "", nullptr},
    {0x011D, "PageName", "", "", "", nullptr},
    {0x011E, "XPosition", "", "", "", nullptr},
    {0x011F, "YPosition", "", "", "", nullptr},
    {0x0120, "FreeOffsets", "", "", "", nullptr},
    {0x0121, "FreeByteCounts", "", "", "", nullptr},
    {0x0122, "GrayReponseUnit", "", "", "", nullptr},
    {0x0123, "GrayReponseCurve", "", "", "", nullptr},
    {0x0124, "T4Options", "", "", "", nullptr},
    {0x0125, "T6Options", "", "", "", nullptr},
    {0x0128, "ResolutionUnit", "", "1:None Specified,2:Inch,3:Centimeter", "", nullptr},
    {0x0129, "PageNumber", "", "", "", nullptr},
    {0x012D, "TransferFunction", "", "", "", nullptr},
    {0x0131, "Software", "", "", "", nullptr},
    {0x0132, "DateTime", "", "", "", nullptr},
    {0x013B, "Artist", "", "", "", nullptr},
    {0x013C, "HostComputer", "", "", "", nullptr},
    {0x013D, "Predictor", "", "", "", nullptr},
    {0x013E, "WhitePoint", "", "", "", nullptr},
    {0x013F, "PrimaryChromaticities", "", "", "", nullptr},
    {0x0140, "ColorMap", "", "", "", nullptr},
    {0x0141, "HalfToneHints", "", "", "", nullptr},
    {0x0142, "TileWidth", "", "", "", nullptr},
    {0x0143, "TileLength", "", "", "", nullptr},
    {0x0144, "TileOffsets", "", "", "", nullptr},
    {0x0145, "TileByteCounts", "", "", "", nullptr},
    {0x014A, "SubIFDs", "", "", "", nullptr},
    {0x014C, "InkSet", "", "", "", nullptr},
    {0x014D, "InkNames", "", "", "", nullptr},
    {0x014E, "NumberOfInks", "", "", "", nullptr},
    {0x0150, "DotRange", "", "", "", nullptr},
    {0x0151, "TargetPrinter", "", "", "", nullptr},
    {0x0152, "ExtraSample", "", "", "", nullptr},
    {0x0153, "SampleFormat", "", "", "", nullptr},
    {0x0154, "SMinSampleValue", "", "", "", nullptr},
    {0x0155, "SMaxSampleValue", "", "", "", nullptr},
    {0x0156, "TransferRange", "", "", "", nullptr},
    {0x0157, "ClipPath", "", "", "", nullptr},
    {0x0158, "XClipPathUnits", "", "", "", nullptr},
    {0x0159, "YClipPathUnits", "", "", "", nullptr},
    {0x015A, "Indexed", "", "", "", nullptr},
    {0x015B, "JPEGTables", "", "", "", nullptr},
    {0x015F, "OPIProxy", "", "", "", nullptr},
    {0x0200, "JPEGProc", "", "", "", nullptr},
    {0x0201, "JPEGInterchangeFormat", "", "", "", nullptr},
    {0x0202, "JPEGInterchangeFormatLength", "", "", "", nullptr},
    {0x0203, "JPEGRestartInterval", "", "", "", nullptr},
    {0x0205, "JPEGLosslessPredictors", "", "", "", nullptr},
    {0x0206, "JPEGPointTransforms", "", "", "", nullptr},
    {0x0207, "JPEGQTables", "", "", "", nullptr},
    {0x0208, "JPEGDCTables", "", "", "", nullptr},
    {0x0209, "JPEGACTables", "", "", "", nullptr},
    {0x0211, "YCbCrCoefficients", "", "", "", nullptr},
    {0x0212, "YCbCrSubSampling", "", "", "", nullptr},
    {0x0213, "YCbCrPositioning", "", "1:Centered,2:Co-sited", "", nullptr},
    {0x0214, "ReferenceBlackWhite", "", "", "", nullptr},
    {0x02BC, "ExtensibleMetadataPlatform", "", "", "", nullptr},
    {0x0301, "Gamma", "", "", "", nullptr},
    {0x0302, "ICCProfileDescriptor", "", "", "", nullptr},
    {0x0303, "SRGBRenderingIntent", "", "", "", nullptr},
    {0x0304, "ImageTitle", "", "", "", nullptr},
    {0x1000, "RelatedImageFileFormat", "", "", "", nullptr},
    {0x1001, "RelatedImageWidth", "", "", "", nullptr},
    {0x1002, "RelatedImageHeight", "", "", "", nullptr},
    {0x5001, "ResolutionXUnit", "", "", "", nullptr},
    {0x5002, "ResolutionYUnit", "", "", "", nullptr},
    {0x5003, "ResolutionXLengthUnit", "", "", "", nullptr},
    {0x5004, "ResolutionYLengthUnit", "", "", "", nullptr},
    {0x5005, "PrintFlags", "", "", "", nullptr},
    {0x5006, "PrintFlagsVersion", "", "", "", nullptr},
    {0x5007, "PrintFlagsCrop", "", "", "", nullptr},
    {0x5008, "PrintFlagsBleedWidth", "", "", "", nullptr},
    {0x5009, "PrintFlagsBleedWidthScale", "", "", "", nullptr},
    {0x500A, "HalftoneLPI", "", "", "", nullptr},
    {0x500B, "HalftoneLPIUnit", "", "", "", nullptr},
    {0x500C, "HalftoneDegree", "", "", "", nullptr},
    {0x500D, "HalftoneShape", "", "", "", nullptr},
    {0x500E, "HalftoneMisc", "", "", "", nullptr},
    {0x500F, "HalftoneScreen", "", "", "", nullptr},
    {0x5010, "JPEGQuality", "", "", "", nullptr},
    {0x5011, "GridSize", "", "", "", nullptr},
    {0x5012, "ThumbnailFormat", "", "", "", nullptr},
    {0x5013, "ThumbnailWidth", "", "", "", nullptr},
    {0x5014, "ThumbnailHeight", "", "", "", nullptr},
    {0x5015, "ThumbnailColorDepth", "", "", "", nullptr},
    {0x5016, "ThumbnailPlanes", "", "", "", nullptr},
    {0x5017, "ThumbnailRawBytes", "", "", "", nullptr},
    {0x5018, "ThumbnailSize", "", "", "", nullptr},
    {0x5019, "ThumbnailCompressedSize", "", "", "", nullptr},
    {0x501A, "ColorTransferFunction", "", "", "", nullptr},
    {0x501B, "ThumbnailData", "", "", "", nullptr},
    {0x5020, "ThumbnailImageWidth", "", "", "", nullptr},
    {0x5021, "ThumbnailImageHeight", "", "", "", nullptr},
    {0x5022, "ThumbnailBitsPerSample", "", "", "", nullptr},
    {0x5023, "ThumbnailCompression", "", "", "", nullptr},
    {0x5024, "ThumbnailPhotometricInterp", "", "", "", nullptr},
    {0x5025, "ThumbnailImageDescription", "", "", "", nullptr},
    {0x5026, "ThumbnailEquipMake", "", "", "", nullptr},
    {0x5027, "ThumbnailEquipModel", "", "", "", nullptr},
    {0x5028, "ThumbnailStripOffsets", "", "", "", nullptr},
    {0x5029, "ThumbnailOrientation", "", "", "", nullptr},
    {0x502A, "ThumbnailSamplesPerPixel", "", "", "", nullptr},
    {0x502B, "ThumbnailRowsPerStrip", "", "", "", nullptr},
    {0x502C, "ThumbnailStripBytesCount", "", "", "", nullptr},
    {0x502D, "ThumbnailResolutionX", "", "", "", nullptr},
    {0x502E, "ThumbnailResolutionY", "", "", "", nullptr},
    {0x502F, "ThumbnailPlanarConfig", "", "", "", nullptr},
    {0x5030, "ThumbnailResolutionUnit", "", "", "", nullptr},
    {0x5031, "ThumbnailTransferFunction", "", "", "", nullptr},
    {0x5032, "ThumbnailSoftwareUsed", "", "", "", nullptr},
    {0x5033, "ThumbnailDateTime", "", "", "", nullptr},
    {0x5034, "ThumbnailArtist", "", "", "", nullptr},
    {0x5035, "ThumbnailWhitePoint", "", "", "", nullptr},
    {0x5036, "ThumbnailPrimaryChromaticities", "", "", "", nullptr},
    {0x5037, "ThumbnailYCbCrCoefficients", "", "", "", nullptr},
    {0x5038, "ThumbnailYCbCrSubsampling", "", "", "", nullptr},
    {0x5039, "ThumbnailYCbCrPositioning", "", "", "", nullptr},
    {0x503A, "ThumbnailRefBlackWhite", "", "", "", nullptr},
    {0x503B, "ThumbnailCopyRight", "", "", "", nullptr},
    {0x5090, "LuminanceTable", "", "", "", nullptr},
    {0x5091, "ChrominanceTable", "", "", "", nullptr},
    {0x5100, "FrameDelay", "", "", "", nullptr},
    {0x5101, "LoopCount", "", "", "", nullptr},
    {0x5110, "PixelUnit", "", "", "", nullptr},
    {0x5111, "PixelPerUnitX", "", "", "", nullptr},
    {0x5112, "PixelPerUnitY", "", "", "", nullptr},
    {0x5113, "PaletteHistogram", "", "", "", nullptr},
    {0x800D, "ImageID", "", "", "", nullptr},
    {0x80E3, "Matteing", "", "", "", nullptr},
    {0x80E4, "DataType", "", "", "", nullptr},
    {0x80E5, "ImageDepth", "", "", "", nullptr},
    {0x80E6, "TileDepth", "", "", "", nullptr},
    {0x828D, "CFARepeatPatternDim", "", "", "", nullptr},
    {0x828E, "CFAPattern", "", "", "", nullptr},
    {0x828F, "BatteryLevel", "", "", "", nullptr},
    {0x8298, "Copyright", "", "", "", nullptr},
    {0x829A, "ExposureTime", "", "", "%s sec", nullptr},
    {0x829D, "FNumber", "", "", "F%0.1f", nullptr},
    {0x83BB, "IPTC/NAA", "IPTC/NAA", "", "", nullptr},
    {0x84E3, "IT8RasterPadding", "", "", "", nullptr},
    {0x84E5, "IT8ColorTable", "", "", "", nullptr},
    {0x8649, "ImageResourceInformation", "", "", "", nullptr},
    {0x8769, "ExifOffset", "", "", "", nullptr},
    {0x8773, "InterColorProfile", "", "", "", nullptr},
    {0x8822, "ExposureProgram", "", "0:Unidentified,1:Manual,2:Normal,3:Aperture priority,4:Shutter priority,5:Creative(slow),6:Action(high-speed),7:Portrait mode,8:Landscape mode", "", nullptr},
    {0x8824, "SpectralSensitivity", "", "", "", nullptr},
    {0x8825, "GPSInfo", "", "", "", nullptr},
    {0x8827, "ISOSpeedRatings", "", "", "", nullptr},
    {0x8828, "OECF", "", "", "", nullptr},
    {0x8829, "Interlace", "", "", "", nullptr},
    {0x882A, "TimeZoneOffset", "", "", "", nullptr},
    {0x882B, "SelfTimerMode", "", "", "", nullptr},
    {0x9000, "ExifVersion", "", "", "", nullptr},
    {0x9003, "DateTimeOriginal", "", "", "", nullptr},
    {0x9004, "DateTimeDigitized", "", "", "", nullptr},
    {0x9101, "ComponentsConfiguration", "", "", "", withoutContext<translateComponentsConfiguration>},
    {0x9102, "CompressedBitsPerPixel", "", "", "", nullptr},
    {0x9201, "ShutterSpeedValue", "", "", "", withoutContext<translateShutterSpeedValue>},
    {0x9202, "ApertureValue", "", "", "", withoutContext<translateApertureValue>},
    {0x9203, "BrightnessValue", "", "", "", nullptr},
    {0x9204, "ExposureBiasValue", "", "", "", nullptr},
    {0x9205, "MaxApertureValue", "", "", "", withoutContext<translateApertureValue>},
    {0x9206, "SubjectDistance", "", "", "", nullptr},
    {0x9207, "MeteringMode", "", "0:Unknown,1:Average,2:Center,3:Spot,4:MultiSpot,5:MultiSegment,6:Partial", "", nullptr},
    {0x9208, "LightSource", "", "0:Unidentified,1:Daylight,2:Fluorescent,3:Tungsten,10:Flash,17:Std A,18:Std B,19:Std C", "", nullptr},
    {0x9209, "Flash", "", "", "", withoutContext<translateFlash>},
    {0x920A, "FocalLength", "", "", "%5.2f mm", nullptr},
    {0x920B, "FlashEnergy", "", "", "", nullptr},
    {0x920C, "SpatialFrequencyResponse", "", "", "", nullptr},
    {0x920D, "Noise", "", "", "", nullptr},
    {0x920E, "FocalPlaneXResolution", "", "", "", nullptr},
    {0x920F, "FocalPlaneYResolution", "", "", "", nullptr},
    {0x9210, "FocalPlaneResolutionUnit", "", "1:None Specified,2:Inch,3:Centimeter", "", nullptr},
    {0x9211, "ImageNumber", "", "", "", nullptr},
    {0x9212, "SecurityClassification", "", "", "", nullptr},
    {0x9213, "ImageHistory", "", "", "", nullptr},
    {0x9214, "SubjectLocation", "", "", "", nullptr},
    {0x9215, "ExposureIndex", "", "", "", nullptr},
    {0x9216, "TIFF/EPStandardID", "", "", "", nullptr},
    {0x9217, "SensingMethod", "", "", "", nullptr},
    {0x923F, "StoNits", "", "", "", nullptr},
    {0x927C, "MakerNote", "", "", "", nullptr},
    {0x9286, "UserComment", "", "", "", withoutContext<translateUserComment>},
    {0x9290, "SubSecTime", "", "", "", nullptr},
    {0x9291, "SubSecTimeOriginal", "", "", "", nullptr},
    {0x9292, "SubSecTimeDigitized", "", "", "", nullptr},
    {0x953C, "ImageSourceData", "", "", "", nullptr},
    {0x9C9B, "Title", "", "", "", withoutContext<translateXpText>},
    {0x9C9C, "Comments", "", "", "", withoutContext<translateXpText>},
    {0x9C9D, "Author", "", "", "", withoutContext<translateXpText>},
    {0x9C9E, "Keywords", "", "", "", withoutContext<translateXpText>},
    {0x9C9F, "Subject", "", "", "", withoutContext<translateXpText>},
    {0xA000, "FlashPixVersion", "", "", "", nullptr},
    {0xA001, "ColorSpace", "", "0:sBW,1:sRGB", "", nullptr},
    {0xA002, "ExifImageWidth", "", "", "", nullptr},
    {0xA003, "ExifImageLength", "", "", "", nullptr},
    {0xA004, "RelatedSoundFile", "", "", "", nullptr},
    {0xA005, "InteroperabilityOffset", "", "", "", nullptr},
    {0xA20B, "FlashEnergy", "", "", "", nullptr},
    {0xA20C, "SpatialFrequencyResponse", "", "", "", nullptr},
    {0xA20E, "FocalPlaneXResolution", "", "", "", nullptr},
    {0xA20F, "FocalPlaneYResolution", "", "", "", nullptr},
    {0xA210, "FocalPlaneResolutionUnit", "", "1:None Specified,2:Inch,3:Centimeter", "", nullptr},
    {0xA211, "ImageNumber", "", "", "", nullptr},
    {0xA212, "SecurityClassification", "", "", "", nullptr},
    {0xA213, "ImageHistory", "", "", "", nullptr},
    {0xA214, "SubjectLocation", "", "", "", nullptr},
    {0xA215, "ExposureIndex", "", "", "", nullptr},
    {0xA216, "TIFF/EPStandardID", "TIFF/EPStandardID", "", "", nullptr},
    {0xA217, "SensingMethod", "", "0:Unknown,1:MonochromeArea,2:OneChipColorArea,3:TwoChipColorArea,4:ThreeChipColorArea,5:ColorSequentialArea,6:MonochromeLinear,7:TriLinear,8:ColorSequentialLinear", "", nullptr},
    {0xA300, "FileSource", "", "1:Unknown,3:Digital Still Camera", "", nullptr},
    {0xA301, "SceneType", "", "0:Unknown,1:Directly Photographed", "", nullptr},
    {0xA302, "CFAPattern", "", "", "", nullptr},
    {0xA401, "CustomRendered", "", "0:Normal process,1:Custom process", "", nullptr},
    {0xA402, "ExposureMode", "", "0:Auto,1:Manual,2:Auto bracket", "", nullptr},
    {0xA403, "WhiteBalance", "", "0:Auto,1:Manual", "", nullptr},
    {0xA404, "DigitalZoomRatio", "", "", "", nullptr},
    {0xA405, "FocalLengthin35mmFilm", "Focal Length in 35mm Film", "", "%5.2f mm", nullptr},
    {0xA406, "SceneCaptureType", "", "0:Standard,1:Landscape,2:Portrait,3:Night scene", "", nullptr},
    {0xA407, "GainControl", "", "0:None,1:Low gain up,2:High gain up,3:Low gain down,4:High gain down", "", nullptr},
    {0xA408, "Contrast", "", "0:Normal,1:Soft,2:Hard", "", nullptr},
    {0xA409, "Saturation", "", "0:Normal,1:Low,2:High", "", nullptr},
    {0xA40A, "Sharpness", "", "0:Normal,1:Soft,2:Hard", "", nullptr},
    {0xA40B, "DeviceSettingDescription", "", "", "", nullptr},
    {0xA40C, "SubjectDistanceRange", "", "0:Unknown,1:Macro,2:Close view,3:Distant view", "", nullptr},
    {0xA420, "ImageUniqueID", "", "0:Close view,1:Distant view", "", nullptr},};

// GPS tag numbers start again at 0 and overlap the main numbers, so they get their own table and
// are only looked up with DirectoryKind::gps.
constexpr TagRow gpsRows[] = {
    {0x0000, "GPSVersionID", "", "", "", nullptr},
    {0x0001, "GPSLatitudeRef", "", "", "", nullptr},
    {0x0002, "GPSLatitude", "", "", "", withoutContext<translateGpsAngle>},
    {0x0003, "GPSLongitudeRef", "", "", "", nullptr},
    {0x0004, "GPSLongitude", "", "", "", withoutContext<translateGpsAngle>},
    {0x0005, "GPSAltitudeRef", "", "0:Sealevel", "", nullptr},
    {0x0006, "GPSAltitude", "", "", "", nullptr},
    {0x0007, "GPSTimeStamp", "", "", "", withoutContext<translateGpsTime>},
    {0x0008, "GPSSatellites", "", "", "", nullptr},
    {0x0009, "GPSStatus", "", "", "", nullptr},
    {0x000A, "GPSMeasureMode", "", "", "", nullptr},
    {0x000B, "GPSDOP", "", "", "", nullptr},
    {0x000C, "GPSSpeedRef", "", "", "", nullptr},
    {0x000D, "GPSSpeed", "", "", "", nullptr},
    {0x000E, "GPSTrackRef", "", "", "", nullptr},
    {0x000F, "GPSTrack", "", "", "", nullptr},
    {0x0010, "GPSImageDirectionRef", "", "", "", nullptr},
    {0x0011, "GPSImageDirection", "", "", "", nullptr},
    {0x0012, "GPSMapDatum", "", "", "", nullptr},
    {0x0013, "GPSDestLatitudeRef", "", "", "", nullptr},
    {0x0014, "GPSDestLatitude", "", "", "", withoutContext<translateGpsAngle>},
    {0x0015, "GPSDestLongitudeRef", "", "", "", nullptr},
    {0x0016, "GPSDestLongitude", "", "", "", withoutContext<translateGpsAngle>},
    {0x0017, "GPSDestBearingkRef", "", "", "", nullptr},
    {0x0018, "GPSDestBearing", "", "", "", nullptr},
    {0x0019, "GPSDestDistanceRef", "", "", "", nullptr},
    {0x001A, "GPSDestDistance", "", "", "", nullptr},
    {0x001B, "GPSProcessingMode", "", "", "", nullptr},
    {0x001C, "GPSAreaInformation", "", "", "", nullptr},
    {0x001D, "GPSDateStamp", "", "", "", nullptr},
    {0x001E, "GPSDifferential", "", "", "", nullptr},};
// clang-format on

static_assert(std::size(mainRows) == mainTagRowCount);
// Together with the line above, the build fails if a row is added or removed without updating the
// counts in the header. TagDefinition depends on mainTagRowCount being exactly the index of the
// Unknown entry.
static_assert(std::size(gpsRows) == gpsTagRowCount);

// Turns one constant row into a definition entry; Format, RecordNumber, Text, Raw and the other
// decoded fields keep their defaults.
TTagEntry entryOf(const TagRow& row) {
    TTagEntry entry;
    entry.Tag = row.tag;
    entry.Name = row.name;
    // Only the first character is tested, because an empty literal is "" and nothing else. When it
    // is empty, the text made by SpacedName from the name is stored with Keep. That text lives on
    // the heap behind a shared pointer, so the view remains valid after the entry is copied or
    // moved into the vector, and also when the vector grows. For example, "ExposureTime" gets a
    // made description, while "IPTC/NAA" keeps its own.
    entry.Description = *row.description != '\0' ? std::string_view(row.description)
                                                 : entry.Keep(SpacedName(row.name));
    entry.CodeList = row.codeList;
    entry.FormatText = row.formatText;
    entry.Translate = row.translate;
    return entry;
}

// Converts the rows in order, so table index i matches row i. This order is what DefinitionIndex
// returns and what the sorted index points to.
std::vector<TTagEntry> tableOf(std::span<const TagRow> rows) {
    std::vector<TTagEntry> table;
    // The one extra slot is for the Unknown entry that mainTagTable appends, so that append does
    // not reallocate. The GPS table simply leaves it unused.
    table.reserve(rows.size() + 1);
    for (const TagRow& row : rows) {
        table.push_back(entryOf(row));
    }
    return table;
}

// Only 'A' to 'Z' are changed and the locale is never consulted. Bytes outside ASCII, such as the
// UTF-8 bytes of "°", are compared exactly as stored.
char lowerAscii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// The returned span refers to the static vector, so it stays valid for the rest of the program.
// Its last element is the Unknown entry, which the lookups here never search.
std::span<const TTagEntry> mainTagTable() {
    // A function-local static is completed once, even when readers start on several threads.
    static const std::vector<TTagEntry> table = [] {
        std::vector<TTagEntry> rows = tableOf(mainRows);
        // The Unknown entry has Tag 0 and an empty description, so SpacedName("Unknown") supplies
        // one. Because TagDefinition only indexes the first mainTagRowCount rows, this entry is
        // reached only through the fallback.
        rows.push_back(entryOf({0, "Unknown", "", "", "", nullptr}));
        return rows;
    }();
    // The conversion to a span keeps the vector itself hidden from callers, who therefore cannot
    // change the table.
    return table;
}

// Unlike the main table, this one has no Unknown entry, so its size is exactly gpsTagRowCount.
std::span<const TTagEntry> gpsTagTable() {
    // The static is initialised once, and that initialisation is safe when several threads call at
    // the same time.
    static const std::vector<TTagEntry> table = tableOf(gpsRows);
    return table;
}

namespace {

// A tag number and the index of its definition row, sorted by tag; of rows with the same tag
// the last one stands, as a search from the front to the end would find it.
using TagIndex = std::vector<std::pair<std::uint16_t, std::size_t>>;

// Builds a sorted index with one pair per distinct tag, so that findRow can use a binary search.
// For example, tags [0x0100 at 0, 0x0001 at 1, 0x0100 at 2] sort stably to [(0x0001,1),
// (0x0100,0), (0x0100,2)] and reduce to [(0x0001,1), (0x0100,2)].
TagIndex indexOf(std::span<const TTagEntry> rows) {
    TagIndex index;
    index.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        index.emplace_back(rows[i].Tag, i);
    }
    // Stable, so that equal tags keep their order and the last one can be taken.
    std::ranges::stable_sort(index, {}, &TagIndex::value_type::first);
    // After sorting, equal tags sit next to each other in their original row order, so one pass
    // that overwrites the back entry keeps the last of each group.
    TagIndex lastOfEach;
    for (const auto& entry : index) {
        if (!lastOfEach.empty() && lastOfEach.back().first == entry.first) {
            // A repeated tag replaces the earlier pair, and with it the earlier row index.
            lastOfEach.back() = entry;
        } else {
            lastOfEach.push_back(entry);
        }
    }
    return lastOfEach;
}

// Returns a pointer into rows, or nullptr when the tag is absent. The index must have been built
// from the same rows, since only its positions are stored.
const TTagEntry* findRow(const TagIndex& index, std::span<const TTagEntry> rows, unsigned tag) {
    // lower_bound finds the first pair whose tag is not less than the requested one. It may point
    // past the end, or at a larger tag.
    const auto found = std::ranges::lower_bound(index, tag, {}, &TagIndex::value_type::first);
    // The equality check is needed because lower_bound also lands on a larger tag. The comparison
    // is done as unsigned, so a tag above 0xFFFF, such as 0x10100, never equals the 16-bit 0x0100
    // and gives nullptr.
    return found != index.end() && found->first == tag ? &rows[found->second] : nullptr;
}

}  // namespace

// The returned reference points into a static table and stays valid for the program's lifetime.
// Each index is built on the first lookup for its kind, under the same thread-safe static
// initialisation as the tables.
const TTagEntry& TagDefinition(unsigned tag, DirectoryKind kind) {
    const std::span<const TTagEntry> main = mainTagTable();
    const TTagEntry* found = nullptr;
    if (kind == DirectoryKind::main) {
        // Only the real rows are indexed. The Unknown entry is left out, so tag 0 in a main
        // directory does not match it by number.
        static const TagIndex mainIndex = indexOf(main.first(mainTagRowCount));
        found = findRow(mainIndex, main, tag);
    } else {
        // gpsTagTable returns the same static vector each time, so the positions stored here fit
        // the span passed on the next line.
        static const TagIndex gpsIndex = indexOf(gpsTagTable());
        found = findRow(gpsIndex, gpsTagTable(), tag);
    }
    // Both kinds fall back to the main table's Unknown entry, because the GPS table has none. That
    // entry is the element just past the indexed rows.
    return found != nullptr ? *found : main[mainTagRowCount];
}

// Returns an index into mainTagTable, or -1 when no row has the name. The Unknown entry is never
// searched. The scan runs from the front and stops at the first match, so a name that appears
// twice gives the earlier row. For example, "flashenergy" finds the 0x920B row and not the 0xA20B
// one, while TagDefinition, which works by number, keeps the last row for each tag.
int DefinitionIndex(std::string_view name) {
    // Limiting the span to mainTagRowCount keeps the appended Unknown entry from ever matching by
    // name.
    const std::span<const TTagEntry> rows = mainTagTable().first(mainTagRowCount);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (sameNameIgnoringCase(rows[i].Name, name)) {
            // The cast to int is fine here because the main table has only a few hundred rows.
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Compares the two names byte by byte with only ASCII letters folded, so "FNumber" and "fnumber"
// are equal, while names that differ in any other byte are not.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) noexcept {
    // Names of different lengths cannot be equal, and this check also keeps the loop below within
    // b's bounds.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace kadrum
