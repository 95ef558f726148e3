#include <array>

#include "FuzzBodies.h"

namespace kadrum::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
    static constexpr std::array<FuzzTarget, 6> targets{{
        {"jpeg_reader", &ReadAsJpeg},
        {"tiff_reader", &ReadAsTiff},
        {"iptc", &ParseIptcSegment},
        {"shot_time", &ParseShotTimeText},
        {"template", &FormatTemplate},
        {"mask_text", &MaskTextRoundTrip},
    }};
    return targets;
}

}  // namespace kadrum::fuzz
