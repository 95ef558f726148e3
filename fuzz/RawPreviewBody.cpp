#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "FuzzBodies.h"
#include "exif/bytes/ByteBlock.h"
#include "exif/bytes/ByteSource.h"
#include "exif/preview/EmbeddedPreview.h"

namespace kadrum::fuzz {

Finding FindRawPreview(Bytes input) {
    std::optional<EmbeddedPreview> preview;
    try {
        preview = findEmbeddedPreview(
            std::make_shared<const MemoryByteSource>(ByteBlock::keptByOwner(input)));
    } catch (const std::exception& failure) {
        // Bytes in memory never fail to read, so nothing may come out.
        return std::string("looking for a preview let a failure out: ") + failure.what();
    }
    if (!preview) {
        return {};
    }
    const std::span<const std::uint8_t> jpeg = preview->jpeg.bytes();
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
        return "the preview does not start like a JPEG";
    }
    // The stream is read in place: it must be a part of the input.
    if (jpeg.data() < input.data() || jpeg.data() + jpeg.size() > input.data() + input.size()) {
        return "the preview lies outside the input";
    }
    if (jpeg.size() > maxEmbeddedPreviewBytes) {
        return "the preview is larger than a preview may be";
    }
    if (preview->orientation < 1 || preview->orientation > 8) {
        return "the orientation " + std::to_string(preview->orientation) + " is no EXIF one";
    }
    return {};
}

}  // namespace kadrum::fuzz
