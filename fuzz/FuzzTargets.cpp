#include <array>

#include "FuzzBodies.h"

namespace kadrum::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
    static constexpr std::array<FuzzTarget, 10> targets{{
        {"jpeg_reader", &ReadAsJpeg},
        {"tiff_reader", &ReadAsTiff},
        {"iso_media_reader", &ReadAsIsoMedia},
        {"webp_reader", &ReadAsWebp},
        {"png_reader", &ReadAsPng},
        {"raf_mrw_reader", &ReadAsRafOrMrw},
        {"iptc", &ParseIptcSegment},
        {"shot_time", &ParseShotTimeText},
        {"template", &FormatTemplate},
        {"mask_text", &MaskTextRoundTrip},
    }};
    return targets;
}

}  // namespace kadrum::fuzz
