#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kadrum::bench {

// A JPEG file of about `size` bytes as a camera writes it: an EXIF segment with the camera's
// make, model, dates, exposure values and maker note, then pseudo-random image data. `index`
// varies the camera and the times, so that a set of such photos sorts like a real one.
std::vector<std::uint8_t> SyntheticPhoto(int index, std::size_t size);

}  // namespace kadrum::bench
