#include "app/HeifPicture.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <libheif/heif.h>
#include <QFile>

#include "app/PreviewImage.h"

namespace kadrum {

namespace {

// libheif's own objects, each released by its own function.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

// libheif counts its users and frees its decoders when the last one leaves; the program is one
// user from its first HEIF picture to its end, so that the decoders are set up once.
class LibraryUse {
  public:
    LibraryUse() { heif_init(nullptr); }
    ~LibraryUse() { heif_deinit(); }
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;
};

void UseLibrary() {
    static const LibraryUse use;
}

void ThrowIfFailed(const heif_error& error) {
    if (error.code != heif_error_Ok) {
        throw EInvalidGraphic(
            MessageCode::PictureNotDecoded,
            {std::string(error.message != nullptr ? error.message : "HEIF error")});
    }
}

// The size the picture takes in the box: fitted, never enlarged.
QSize FittedSize(QSize picture, QSize boxSize) {
    if (!boxSize.isValid() || boxSize.isEmpty() ||
        (picture.width() <= boxSize.width() && picture.height() <= boxSize.height())) {
        return picture;
    }
    return picture.scaled(boxSize, Qt::KeepAspectRatio);
}

QSize SizeOf(const heif_image_handle& handle) {
    return {heif_image_handle_get_width(&handle), heif_image_handle_get_height(&handle)};
}

// The smallest thumbnail that still fills the box, or the primary picture itself.
Handle PictureToDecode(Handle primary, QSize boxSize) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary.get());
    if (count <= 0) {
        return primary;
    }
    const QSize wanted = FittedSize(SizeOf(*primary), boxSize);
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), ids.data(), count);
    Handle best;
    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary.get(), id, &thumbnail).code != heif_error_Ok) {
            continue;
        }
        Handle candidate(thumbnail);
        const QSize size = SizeOf(*candidate);
        const bool fills = size.width() >= wanted.width() && size.height() >= wanted.height();
        if (fills && (!best || size.width() < SizeOf(*best).width())) {
            best = std::move(candidate);
        }
    }
    return best ? std::move(best) : std::move(primary);
}

}  // namespace

QImage LoadHeifPicture(const QString& path, QSize boxSize) {
    UseLibrary();
    const Context context(heif_context_alloc());
    if (!context) {
        throw EInvalidGraphic(MessageCode::PictureNotDecoded, {std::string("HEIF context")});
    }
    ThrowIfFailed(
        heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr));
    heif_image_handle* primary = nullptr;
    ThrowIfFailed(heif_context_get_primary_image_handle(context.get(), &primary));
    const Handle picture = PictureToDecode(Handle(primary), boxSize);

    heif_image* decoded = nullptr;
    // The decoder applies the file's rotation and mirroring itself.
    ThrowIfFailed(heif_decode_image(picture.get(), &decoded, heif_colorspace_RGB,
                                    heif_chroma_interleaved_RGBA, nullptr));
    const Image image(decoded);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* const pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (pixels == nullptr || width <= 0 || height <= 0) {
        throw EInvalidGraphic(MessageCode::PictureNotDecoded,
                              {std::string("HEIF picture without pixels")});
    }
    // A copy: the pixels go with the decoded image.
    const QImage whole = QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
    const QSize fitted = FittedSize(whole.size(), boxSize);
    return fitted == whole.size()
               ? whole
               : whole.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace kadrum
