// The one list of fuzz targets: the name (its executable is fuzz_<name>) and the body
// (FuzzBodies.h). FuzzTargets.cpp includes it, fuzz/CMakeLists.txt reads it for the executables,
// and scripts/run-fuzzers takes the targets whose seeds the seed writer writes from it.
// No include guard: each reader defines KADRUM_FUZZ_TARGET as it needs.
KADRUM_FUZZ_TARGET(jpeg_reader, ReadAsJpeg)
KADRUM_FUZZ_TARGET(tiff_reader, ReadAsTiff)
KADRUM_FUZZ_TARGET(iso_media_reader, ReadAsIsoMedia)
KADRUM_FUZZ_TARGET(webp_reader, ReadAsWebp)
KADRUM_FUZZ_TARGET(png_reader, ReadAsPng)
KADRUM_FUZZ_TARGET(raf_mrw_reader, ReadAsRafOrMrw)
KADRUM_FUZZ_TARGET(raw_preview, FindRawPreview)
KADRUM_FUZZ_TARGET(iptc, ParseIptcSegment)
KADRUM_FUZZ_TARGET(shot_time, ParseShotTimeText)
KADRUM_FUZZ_TARGET(template, FormatTemplate)
KADRUM_FUZZ_TARGET(mask_text, MaskTextRoundTrip)
