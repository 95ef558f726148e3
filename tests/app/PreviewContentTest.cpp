/*
 * Checks what the preview area is given for each kind of file: HEIF-family pictures decoded
 * through libheif, possibly from an embedded thumbnail, and the notes shown for clips, raw files
 * without a picture, missing files and files with nothing to show. Sample files are built on the
 * fly: HEIF files are encoded with libheif in a red primary and an optional blue thumbnail, so the
 * decoded colour tells which image was read, and clips are built from a single movie header.
 * LoadPreviewContent gives a kind, an optional duration and a picture. LoadPreview gives the
 * picture alone or throws. PreviewBox is fed that content and then rendered, to prove a note is
 * actually painted.
 */
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <libheif/heif.h>
#include <QFile>
#include <QImage>
#include <QTest>

#include "../exif/ContainerBuilder.h"
#include "QtTestFiles.h"
#include "app/PreviewImage.h"
#include "common/TempDir.h"

using namespace kadrum;
using std::chrono::milliseconds;

namespace {

using Kind = PreviewContent::Kind;

// Loose thresholds rather than exact values, because lossy HEVC/AV1 and scaling shift the colour a
// little.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 200 && qBlue(pixel) < 80;
}

bool Bluish(QRgb pixel) {
    return qBlue(pixel) > 200 && qRed(pixel) < 80;
}

// Copies the builder's byte vector into a QByteArray so it can be written with test::WriteFile.
QByteArray Bytes(const testing::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A clip whose movie header says it lasts `duration` at 600 units a second.
QByteArray ClipLasting(std::uint32_t units) {
    // The mvhd version-0 body: two timestamps, a time scale and a duration, each four bytes,
    // followed by 80 zero bytes for the rest of the header's fixed fields.
    testing::Bytes header;
    testing::appendNumber(header, 3'600'000'000, 4);  // created
    testing::appendNumber(header, 3'600'000'000, 4);  // modified
    testing::appendNumber(header, 600, 4);            // time scale
    testing::appendNumber(header, units, 4);          // duration
    header.insert(header.end(), 80, 0);
    // Wraps the header as a full box (version 0) and places it in the clip file, so only the
    // duration is meaningful.
    return Bytes(testing::clipFile(testing::fullBox("mvhd", 0, header)));
}

// Deleters so each libheif object is freed through its own release call when its unique_ptr goes
// out of scope, including on early returns.
struct HeifContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HeifHandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct HeifEncoderRelease {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};

// An image of one colour, in libheif's interleaved RGB.
std::unique_ptr<heif_image, HeifImageRelease> HeifImageOf(int width, int height, QRgb colour) {
    heif_image* image = nullptr;
    // The image is owned as soon as it exists, so it is released even if adding or filling the
    // plane goes wrong.
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    std::unique_ptr<heif_image, HeifImageRelease> owned(image);
    // One 8-bit interleaved plane holds three bytes per pixel, R then G then B.
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* const pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by the stride libheif reports, which may be wider than 3 × width,
            // so rows are never assumed to be packed.
            std::uint8_t* const pixel = pixels + y * stride + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(qRed(colour));
            pixel[1] = static_cast<std::uint8_t>(qGreen(colour));
            pixel[2] = static_cast<std::uint8_t>(qBlue(colour));
        }
    }
    return owned;
}

// Encodes a red primary picture of width × height and, when thumbnailSide is not 0, a blue
// thumbnail that fits a square of that side, into `path`. False when this libheif has no encoder
// for the format.
bool WriteHeif(const QString& path, heif_compression_format format, int width, int height,
               int thumbnailSide) {
    // Logs libheif's message for any error and returns true when the call failed, so each step can
    // return false early.
    const auto failed = [](const heif_error& error) {
        if (error.code != heif_error_Ok) {
            qWarning("libheif: %s", error.message);
        }
        return error.code != heif_error_Ok;
    };
    const std::unique_ptr<heif_context, HeifContextFree> context(heif_context_alloc());
    heif_encoder* encoder = nullptr;
    // Returns false here when this libheif build has no encoder for the format; the caller turns
    // that into a skip.
    if (failed(heif_context_get_encoder_for_format(context.get(), format, &encoder))) {
        return false;
    }
    // Owned only after the call succeeds, since the encoder pointer stays null on failure.
    const std::unique_ptr<heif_encoder, HeifEncoderRelease> ownedEncoder(encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    const auto primary = HeifImageOf(width, height, qRgb(255, 0, 0));
    heif_image_handle* handle = nullptr;
    if (failed(
            heif_context_encode_image(context.get(), primary.get(), encoder, nullptr, &handle))) {
        return false;
    }
    // The primary's handle is kept alive while the thumbnail is encoded, because the thumbnail is
    // attached to it.
    const std::unique_ptr<heif_image_handle, HeifHandleRelease> ownedHandle(handle);
    if (thumbnailSide > 0) {
        // The thumbnail is made from a picture of another colour, so that the decoded colour
        // tells which of the two was read.
        const auto other = HeifImageOf(width, height, qRgb(0, 0, 255));
        heif_image_handle* thumbnail = nullptr;
        // thumbnailSide bounds both sides of the thumbnail. For example, a 256 × 192 primary with
        // side 64 gives a 64 × 48 thumbnail.
        if (failed(heif_context_encode_thumbnail(context.get(), other.get(), handle, encoder,
                                                 nullptr, thumbnailSide, &thumbnail))) {
            return false;
        }
        // The returned handle is not used again; the thumbnail is written out through the context.
        heif_image_handle_release(thumbnail);
    }
    // encodeName gives the path in the local file-system encoding, so paths with non-ASCII
    // characters still reach libheif's C API correctly.
    return !failed(heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()));
}

}  // namespace

class PreviewContentTest : public QObject {
    Q_OBJECT

  private:
    // A fresh temporary directory for each test function, made in init and removed in cleanup.
    std::unique_ptr<test::TempDir> m_dir;

    // Resolves a file name inside the current test's temporary directory.
    QString Path(const char* name) const { return QString::fromStdString(m_dir->path(name)); }

  private Q_SLOTS:
    // The test is one of libheif's users while it encodes.
    void initTestCase() { heif_init(nullptr); }
    // Pairs with heif_init, so libheif is initialised exactly once around all test functions.
    void cleanupTestCase() { heif_deinit(); }
    void init() { m_dir = std::make_unique<test::TempDir>(); }
    void cleanup() { m_dir.reset(); }

    // The format travels as an int column and is cast back to heif_compression_format in the test.
    void heifPicturesAreDecodedForThePreview_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        // Two HEVC rows with different extensions check that both the .HEIC and .heif names reach
        // the HEIF decoder.
        QTest::newRow("HEIC") << QStringLiteral("IMG_0001.HEIC") << int(heif_compression_HEVC);
        QTest::newRow("HEIF") << QStringLiteral("a.heif") << int(heif_compression_HEVC);
        QTest::newRow("AVIF") << QStringLiteral("b.avif") << int(heif_compression_AV1);
    }

    // The 128 × 96 picture is scaled to fit a 64 × 64 box: the factor 0.5 gives 64 × 48. A 400 ×
    // 400 box leaves it at 128 × 96, because previews are never enlarged.
    void heifPicturesAreDecodedForThePreview() {
        QFETCH(QString, name);
        QFETCH(int, format);
        const QString path = QString::fromStdString(m_dir->path(name.toStdString()));
        // Side 0 means no thumbnail, so only the red primary can be decoded.
        if (!WriteHeif(path, heif_compression_format(format), 128, 96, 0)) {
            QSKIP("this libheif cannot encode the format");
        }
        // At about the box's size, never larger than the picture.
        const PreviewContent small = LoadPreviewContent(path, QSize(64, 64));
        QCOMPARE(small.kind, Kind::picture);
        QCOMPARE(small.picture.size(), QSize(64, 48));
        QVERIFY(Reddish(small.picture.pixel(32, 24)));
        QCOMPARE(LoadPreview(path, QSize(400, 400)).size(), QSize(128, 96));
    }

    // A thumbnail as large as the box is decoded instead of the whole picture; a smaller one is
    // not used.
    void aHeifThumbnailLargeEnoughForTheBoxIsUsed() {
        // The primary is 256 × 192 and the thumbnail 64 × 48. A 48 × 48 box wants 48 × 36, and the
        // thumbnail covers that, so the blue thumbnail is scaled down. A 200 × 200 box wants 200 ×
        // 150, which the thumbnail cannot supply, so the red primary is decoded.
        const QString path = Path("thumb.heic");
        if (!WriteHeif(path, heif_compression_HEVC, 256, 192, 64)) {
            QSKIP("this libheif cannot encode HEVC");
        }
        const QImage fromThumbnail = LoadPreview(path, QSize(48, 48));
        QCOMPARE(fromThumbnail.size(), QSize(48, 36));
        QVERIFY(Bluish(fromThumbnail.pixel(24, 18)));
        const QImage fromPrimary = LoadPreview(path, QSize(200, 200));
        QCOMPARE(fromPrimary.size(), QSize(200, 150));
        QVERIFY(Reddish(fromPrimary.pixel(100, 75)));
    }

    // The file starts with a valid-looking ftyp header naming the heic brand, followed by bytes
    // that are not boxes. The content loader reports nothing and does not throw, while LoadPreview
    // throws EInvalidGraphic.
    void aDamagedHeifGivesNoPicture() {
        const QString path = Path("broken.heic");
        test::WriteFile(path, QByteArray("\0\0\0\x18"
                                         "ftypheic",
                                         12) +
                                  QByteArray(40, 'x'));
        QCOMPARE(LoadPreviewContent(path, QSize(64, 64)).kind, Kind::nothing);
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, LoadPreview(path, QSize(64, 64)));
    }

    // What the preview says instead of a picture: a clip and its length, a raw without a
    // picture, a file that is gone.
    void whatThePreviewSaysInsteadOfAPicture() {
        // 600 × 75 + 300 = 45 300 units at 600 a second is 75.5 s, so the duration is 75 500 ms
        // and the note reads 1:15. The half second is dropped, not rounded.
        test::WriteFile(Path("clip.MOV"), ClipLasting(600 * 75 + 300));
        test::WriteFile(Path("broken.mp4"), QByteArray("not a clip"));
        test::WriteFile(Path("IMG_1.CR2"), QByteArray("II*\0\x08\0\0\0\0\0", 10));
        test::WriteFile(Path("notes.txt"), QByteArray("words"));
        // A symlink whose target does not exist must count as missing, just like gone.jpg, which
        // is never written.
        std::filesystem::create_symlink("nowhere", m_dir->path("dangling.jpg"));
        const struct {
            const char* name;
            Kind kind;
            std::optional<milliseconds> duration;
            QString note;
        } cases[] = {
            {"clip.MOV", Kind::clip, milliseconds(75'500), QStringLiteral("Видео, 1:15")},
            {"broken.mp4", Kind::clip, std::nullopt, QStringLiteral("Видео")},
            {"IMG_1.CR2", Kind::rawWithoutPreview, std::nullopt,
             QStringLiteral("В raw-файле нет встроенного превью")},
            {"gone.jpg", Kind::missing, std::nullopt,
             QStringLiteral("Файл не найден: он удалён или перемещён после добавления")},
            {"dangling.jpg", Kind::missing, std::nullopt,
             QStringLiteral("Файл не найден: он удалён или перемещён после добавления")},
            {"notes.txt", Kind::nothing, std::nullopt, QString()},
        };
        // One box is reused for every case, so each SetContent must fully replace what the
        // previous case left, picture and note alike.
        PreviewBox box;
        box.resize(200, 150);
        for (const auto& c : cases) {
            const PreviewContent content = LoadPreviewContent(Path(c.name), box.size());
            QVERIFY2(content.kind == c.kind, c.name);
            QVERIFY2(content.duration == c.duration, c.name);
            // None of these cases carries a picture, whatever their kind.
            QVERIFY2(content.picture.isNull(), c.name);
            box.SetContent(content);
            QCOMPARE(box.Note(), c.note);
            QCOMPARE(box.ContentKind(), c.kind);
            QVERIFY(box.image().isNull());
            // The note is drawn, not only kept.
            QImage drawn(box.size(), QImage::Format_ARGB32);
            drawn.fill(Qt::transparent);
            box.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
            bool painted = false;
            // Scans rows and columns but stops at the first painted pixel.
            for (int y = 0; y < drawn.height() && !painted; ++y) {
                for (int x = 0; x < drawn.width() && !painted; ++x) {
                    painted = qAlpha(drawn.pixel(x, y)) != 0;
                }
            }
            QVERIFY2(painted == !c.note.isEmpty(), c.name);
        }
        // A picture after a note shows the picture alone.
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // SetImage must clear the note left by the last case and switch the kind back to picture.
        box.SetImage(picture);
        QVERIFY(box.Note().isEmpty());
        QCOMPARE(box.ContentKind(), Kind::picture);
    }

    // Minutes and seconds are truncated, not rounded: 7 999 ms gives 0:07. Hours appear only from
    // one hour upward, so 3 723 s gives 1 h 2 min 3 s, written as 1:02:03. Below an hour, minutes
    // are not zero-padded (12:30, 59:59).
    void durationsAreWrittenAsPlayersShowThem() {
        QCOMPARE(DurationText(milliseconds(0)), QStringLiteral("0:00"));
        QCOMPARE(DurationText(milliseconds(7'999)), QStringLiteral("0:07"));
        QCOMPARE(DurationText(milliseconds(750'000)), QStringLiteral("12:30"));
        QCOMPARE(DurationText(milliseconds(3'599'000)), QStringLiteral("59:59"));
        QCOMPARE(DurationText(milliseconds(3'723'000)), QStringLiteral("1:02:03"));
    }
};

QTEST_MAIN(PreviewContentTest)
#include "PreviewContentTest.moc"
