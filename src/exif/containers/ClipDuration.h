#pragma once

#include <chrono>
#include <optional>

namespace kadrum {

class ByteSource;

// How long a QuickTime or MP4 clip plays: the movie header's (`moov/mvhd`) duration over its
// time scale, rounded down to milliseconds. None when the source has no movie header, when its
// time scale is 0, or when its duration is 0 or all ones (unknown) or longer than a clip can be.
std::optional<std::chrono::milliseconds> clipDuration(const ByteSource& source);

}  // namespace kadrum
