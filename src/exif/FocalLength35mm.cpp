/*
 * Works out the 35 mm equivalent focal length from the focal-plane resolution tags and the image
 * size, unless the file already has that tag.
 */
#include "exif/ImageInfo.h"

#include <cmath>

#include "exif/PrintfText.h"
#include "exif/TagTables.h"

namespace kadrum {

namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerCentimetre = 10;
constexpr double fullFrameDiagonal = 43.26661531;  // of the 36 x 24 mm frame

}  // namespace

void TImageInfo::Compute35mmEquivalent() {
    if (IndexOfTag("FocalLengthin35mmFilm") >= 0) {
        return;  // the camera wrote its own
    }
    int unit = TagInteger("FocalPlaneResolutionUnit");
    if (unit <= 0) {
        unit = TagInteger("ResolutionUnit");
    }
    // Unit 2 is inches and 3 is centimetres; any other unit stops the computation.
    const double factor =
        unit == 2 ? millimetresPerInch : (unit == 3 ? millimetresPerCentimetre : 0);
    const double focal = TagNumber("FocalLength");
    if (factor == 0 || focal == 0) {
        return;
    }
    // The sensor's size in millimetres.
    double width = 0;
    if (const int xResolution = TagInteger("FocalPlaneXResolution"); xResolution > 0) {
        width = Width * factor / xResolution;
    }
    double height = 0;
    if (const int yResolution = TagInteger("FocalPlaneYResolution"); yResolution > 0) {
        height = Height * factor / yResolution;
    }
    // Both resolutions must be present and positive, since a zero width or height gives a product
    // of 0.
    if (!(width * height > 0)) {
        return;
    }
    // A sensor of 23.6 x 15.7 mm has a diagonal of about 28.35 mm, which gives a factor of about
    // 1.526, so a focal length of 35 is written as about 53.4.
    const double conversion = fullFrameDiagonal / std::sqrt(width * width + height * height);
    TTagEntry entry =
        mainTagTable()[static_cast<std::size_t>(DefinitionIndex("FocalLengthIn35mmFilm"))];
    entry.Text = printfNumber("%5.2f", focal * conversion);
    entry.Raw.clear();
    entry.FormatText = "%s mm";
    entry.Format = 10;
    AddTag(entry);
    appendTrace(TraceText, "\r\n" + entry.Description + " = " + entry.Text);
}

}  // namespace kadrum
