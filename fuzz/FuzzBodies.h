#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kadrum::fuzz {

using Bytes = std::span<const std::uint8_t>;

// What a body found wrong with one input: empty when the input kept every promise checked.
// Crashes, leaks and undefined behaviour are the sanitizers' to report.
using Finding = std::string;

// The bytes as a photo file named *.jpg, read by TimgData::ProcessFile and turned into a shot
// time as the photo list does.
Finding ReadAsJpeg(Bytes input);
// The same with a *.tif name: the TIFF-family branch.
Finding ReadAsTiff(Bytes input);
// The bytes as the container files are read, by their own bytes first and by the kind a name
// would give where they tell nothing: ISO base media (HEIC, CR3, clips), RIFF (WebP), PNG, and
// the Fujifilm and Minolta raw files (RAF, MRW).
Finding ReadAsIsoMedia(Bytes input);
Finding ReadAsWebp(Bytes input);
Finding ReadAsPng(Bytes input);
Finding ReadAsRafOrMrw(Bytes input);
// The bytes as a raw file whose embedded preview findEmbeddedPreview looks for (TIFF-family
// raws, CR3, RAF): a preview found must lie inside the bytes and keep the promises of
// EmbeddedPreview.
Finding FindRawPreview(Bytes input);
// The bytes as an APP13 segment handed to TIPTCdata::ParseIptc (length field first).
Finding ParseIptcSegment(Bytes input);
// Byte 0: locale, bytes 1-2: current year (little-endian), the rest: the date text for
// ParseShotTime.
Finding ParseShotTimeText(Bytes input);
// Byte 0: locale, byte 1: how bytes 2-9 give the value (even: whole days as a signed 32-bit
// number and the part of the day as an unsigned 32-bit fraction; odd: the bits of a double,
// NaN and infinities included), the rest: the template for FormatByTemplate.
Finding FormatTemplate(Bytes input);
// Byte 0 even: the rest is a mask text. Odd: the rest is a list of masks, each a length byte
// and that many bytes. Either way SetMaskText(GetMaskText(list)) must give the list back.
Finding MaskTextRoundTrip(Bytes input);

struct FuzzTarget {
    std::string_view name;
    Finding (*body)(Bytes input);
};

// Every target of FuzzTargetList.h, named as its fuzzer executable is (without the "fuzz_"
// prefix).
std::span<const FuzzTarget> FuzzTargets();

}  // namespace kadrum::fuzz
