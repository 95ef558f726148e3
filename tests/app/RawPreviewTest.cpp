/*
 * Tests how raw camera files and other inputs reach the preview. Small raw files are built as TIFF
 * directories that point at an embedded JPEG and carry an EXIF orientation. The orientation
 * mapping (TransformationOfOrientation, Turned) is checked against Qt's own JPEG auto-transform
 * for all eight values. Through TMainFrm, the test checks that selecting a raw, a picture-less
 * HEIC or a clip shows a picture or a note without raising any message box. LoadPreview is checked
 * for files whose extension does not match their content, for missing files (which must raise the
 * cannot-open error, not EInvalidGraphic) and, when a corpus directory is available, for real
 * camera samples.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "../exif/TiffBuilder.h"
#include "app/MainFrm.h"
#include "app/PreviewImage.h"
#include "common/Corpus.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"

using namespace kadrum;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose left half is red and right half blue, 40 × 20, as JPEG bytes.
Bytes TwoColourJpeg() {
    // The left 20 columns are red and the right 20 blue, so any turn or mirror moves the red half
    // to a side that can be checked by sampling pixels.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps the two halves far enough apart in colour for the Reddish and Bluish
    // thresholds despite JPEG loss.
    image.save(&buffer, "JPEG", 95);
    return {bytes.begin(), bytes.end()};
}

// The JPEG with an EXIF segment naming `orientation` behind its start of image.
Bytes WithOrientation(const Bytes& jpeg, std::uint16_t orientation) {
    // Tag 0x0112 is the EXIF Orientation tag.
    const Bytes exif =
        testing::exifSegment(testing::TiffBuilder().shorts(0x0112, {orientation}).build());
    // The EXIF segment is spliced in right after the two-byte start-of-image marker, where JPEG
    // readers look for it.
    Bytes bytes(jpeg.begin(), jpeg.begin() + 2);
    bytes.insert(bytes.end(), exif.begin(), exif.end());
    bytes.insert(bytes.end(), jpeg.begin() + 2, jpeg.end());
    return bytes;
}

// A TIFF-family raw file whose first directory points to `jpeg` and names `orientation`.
Bytes RawFile(const Bytes& jpeg, std::uint16_t orientation) {
    // The first directory carries Orientation (0x0112), the embedded JPEG's offset (0x0201) and
    // its length (0x0202). The JPEG bytes are appended at the tail of the file, where the offset
    // tag points.
    testing::TiffBuilder builder;
    builder.shorts(0x0112, {orientation})
        .nearEnd(0x0201, 4, 1, static_cast<std::uint32_t>(jpeg.size()))
        .longValue(0x0202, static_cast<std::uint32_t>(jpeg.size()));
    return builder.tail(jpeg).build();
}

// The list orders rows by time; files written at once may come in any order.
int RowOf(TMainFrm& frm, const std::string& caption) {
    // Returns the row's index, or -1 when no row has that caption.
    const TFileRows rows = frm.FileList().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Caption() == caption) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Reddish(QRgb pixel) {
    return qRed(pixel) > 200 && qBlue(pixel) < 80;
}

bool Bluish(QRgb pixel) {
    return qBlue(pixel) > 200 && qRed(pixel) < 80;
}

}  // namespace

class RawPreviewTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::TempDir> m_dir;

    QString Write(const QString& name, const Bytes& bytes) const {
        // Writes the bytes in binary mode inside the test's temporary directory and returns the
        // full path as a QString.
        const std::string path = *m_dir / name.toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString(path);
    }

  private Q_SLOTS:
    void init() { m_dir = std::make_unique<test::TempDir>(); }
    void cleanup() { m_dir.reset(); }

    // Every orientation turns a picture as Qt's own JPEG decoder turns it.
    void theEightOrientationsTurnAsTheJpegDecoderDoes() {
        const Bytes jpeg = TwoColourJpeg();
        // For each orientation 1 to 8, the reference image is Qt's auto-transformed decode. The
        // same JPEG is then decoded without transformation and turned by Turned. Both must agree
        // in size and in which corners are red.
        for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
            const Bytes marked = WithOrientation(jpeg, orientation);
            QByteArray bytes(reinterpret_cast<const char*>(marked.data()),
                             static_cast<qsizetype>(marked.size()));
            QBuffer buffer(&bytes);
            QImageReader byDecoder(&buffer, "jpeg");
            byDecoder.setAutoTransform(true);
            const QImage expected = byDecoder.read();
            // The mapping must name the same transformation that Qt's decoder itself derived from
            // the EXIF tag.
            QCOMPARE(byDecoder.transformation(), TransformationOfOrientation(orientation));

            // The first reader consumed the buffer, so it is rewound before decoding again.
            buffer.seek(0);
            QImageReader plain(&buffer, "jpeg");
            plain.setAutoTransform(false);
            const QImage turned = Turned(plain.read(), TransformationOfOrientation(orientation));
            QCOMPARE(turned.size(), expected.size());
            // The four corners are enough: every turn or mirror of a left-red, right-blue image
            // moves red to a distinct set of corners.
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(turned.width() - 1, 0), QPoint(0, turned.height() - 1),
                  QPoint(turned.width() - 1, turned.height() - 1)}) {
                QVERIFY2(Reddish(turned.pixel(corner)) == Reddish(expected.pixel(corner)),
                         qPrintable(QString::number(orientation)));
            }
        }
        // Values outside 1 to 8 fall back to no transformation.
        QCOMPARE(TransformationOfOrientation(0), QImageIOHandler::TransformationNone);
        QCOMPARE(TransformationOfOrientation(9), QImageIOHandler::TransformationNone);
    }

    // The raw's orientation turns its preview; what the preview says itself does not count.
    void aRawFileShowsItsPreviewTurnedUpright() {
        // The embedded JPEG says 3 (half turn) while the raw's own directory says 6. The result
        // must follow 6, so the JPEG's own tag is ignored.
        const QString raw =
            Write(QStringLiteral("a.nef"), RawFile(WithOrientation(TwoColourJpeg(), 3), 6));
        TMainFrm frm;
        frm.resize(800, 600);
        frm.AddPhotos(AddRequest::Files({raw.toStdString()}));
        frm.SelectRows({0});
        QCOMPARE(frm.PreviewFileName(), raw);
        // The 40 × 20 preview turned a quarter becomes twice as tall as it is wide. Its exact size
        // depends on the box, so only the ratio is checked.
        const QImage& shown = frm.PreviewImg().image();
        // Decoded at about the box's size, which decides the scale.
        QCOMPARE(shown.height(), 2 * shown.width());
        // A quarter turn clockwise: the left half, red, is now on top.
        QVERIFY(Reddish(shown.pixel(shown.width() / 2, shown.height() / 8)));
        QVERIFY(Bluish(shown.pixel(shown.width() / 2, shown.height() * 7 / 8)));
    }

    void aClipAndAHeicWithoutPictureShowNoPictureAndNoError() {
        // The CR2 has a picture, so selecting it first gives the preview box an image that the
        // next selection must clear.
        const QString raw = Write(QStringLiteral("a.cr2"), RawFile(TwoColourJpeg(), 1));
        // An HEIC made of a single ftyp box with heic brands and no picture data.
        const Bytes heicBox = {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c',
                               0, 0, 0, 0,    'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
        const QString heic = Write(QStringLiteral("b.heic"), heicBox);
        // A QuickTime clip made of an ftyp box and an empty mdat box, so it has no movie header
        // and therefore no duration.
        Bytes clipBoxes = {0, 0, 0,   0x14, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 0,   0,
                           0, 0, 'q', 't',  ' ', ' ', 0,   0,   0,   8,   'm', 'd', 'a', 't'};
        const QString clip = Write(QStringLiteral("c.mov"), clipBoxes);
        TMainFrm frm;
        frm.resize(800, 600);
        frm.AddPhotos(
            AddRequest::Files({raw.toStdString(), heic.toStdString(), clip.toStdString()}));

        QStringList boxes;
        // Polls every 10 ms for a modal message box, records its text and accepts it, so an
        // unexpected error dialog neither blocks the test nor goes unnoticed.
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.append(box->text());
                box->accept();
            }
        });
        watcher.start(10);
        // The clip says what it is; the HEIC box without a picture shows nothing.
        for (const auto& [name, note] :
             {std::pair{"b.heic", QString()}, std::pair{"c.mov", QStringLiteral("Видео")}}) {
            // Row indexes are looked up each time because the list may order the three files
            // differently.
            frm.SelectRows({RowOf(frm, "a.cr2")});
            QVERIFY(!frm.PreviewImg().image().isNull());
            frm.SelectRows({RowOf(frm, name)});
            QVERIFY(frm.PreviewImg().image().isNull());
            QVERIFY(frm.PreviewFileName().endsWith(QLatin1String(name)));
            QCOMPARE(frm.PreviewImg().Note(), note);
        }
        watcher.stop();
        // Any collected message box text is printed as the failure message.
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    }

    // Files of other kinds, or whose name lies, show what Qt has a decoder for.
    void otherKindsShowWhatQtDecodes() {
        QImage picture(30, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The b.nef file holds JPEG bytes and c.webp holds PNG bytes, so the decoder must be
        // chosen from the content, not the extension. The 30 × 10 picture is smaller than the 300
        // × 300 box and comes back unscaled.
        for (const auto& [name, format] :
             {std::pair{"a.png", "PNG"}, std::pair{"b.nef", "JPEG"}, std::pair{"c.webp", "PNG"}}) {
            const QString path = QString::fromStdString(*m_dir / name);
            QVERIFY(picture.save(path, format));
            const QImage shown = LoadPreview(path, QSize(300, 300));
            QCOMPARE(shown.size(), QSize(30, 10));
            QVERIFY(Reddish(shown.pixel(15, 5)));
        }
    }

    void aRawFileThatIsGoneShowsTheCannotOpenError() {
        // The file is written and then removed, so the path looks like a real raw file that is
        // gone.
        const QString gone = Write(QStringLiteral("gone.arw"), RawFile(TwoColourJpeg(), 1));
        std::filesystem::remove(gone.toStdString());
        try {
            LoadPreview(gone, QSize(200, 200));
            QFAIL("a missing file loaded");
        } catch (const EInvalidGraphic&) {
            QFAIL("a missing file was taken for a picture without a decoder");
        } catch (const Exception& error) {
            // The error must carry exactly the FileNotOpened text with the no-such-file reason for
            // this path.
            QVERIFY2(
                error.Message() == MessageText(MessageCode::FileNotOpened,
                                               {gone.toStdString(), MessageCode::ReasonNoSuchFile}),
                error.what());
        }
    }

    // The sample raw files: RAF and RW2 previews decode; the CR2 and DNG samples hold only
    // placeholder text where their pictures would be, so they show none and say so. A phone's
    // HEIC and clips show their picture and their length.
    void sampleRawFilesShowTheirPreviews() {
        // The corpus location comes from CorpusDirectory. Without it, or without its formats
        // folder, the test skips instead of failing.
        const char* corpus = kadrum::testing::CorpusDirectory();
        const std::filesystem::path formats =
            corpus == nullptr ? std::filesystem::path() : std::filesystem::path(corpus) / "formats";
        if (corpus == nullptr || !std::filesystem::is_directory(formats)) {
            QSKIP("no corpus of camera files (KADRUM_CORPUS)");
        }
        for (const char* name : {"exiftool-t/FujiFilm.raf", "exiftool-t/Panasonic.rw2"}) {
            const QImage image =
                LoadPreview(QString::fromStdString((formats / name).string()), QSize(300, 300));
            QVERIFY2(!image.isNull(), name);
        }
        // These two samples must both make LoadPreview throw and make LoadPreviewContent report a
        // raw without a preview, rather than nothing.
        for (const char* name : {"exiftool-t/CanonRaw.cr2", "exiftool-t/DNG.dng"}) {
            QVERIFY_THROWS_EXCEPTION(
                EInvalidGraphic,
                LoadPreview(QString::fromStdString((formats / name).string()), QSize(300, 300)));
            // The preview area says so.
            QCOMPARE(LoadPreviewContent(QString::fromStdString((formats / name).string()),
                                        QSize(300, 300))
                         .kind,
                     PreviewContent::Kind::rawWithoutPreview);
        }
        // A phone's HEIC decodes through libheif; a phone's clip gives its length.
        const PreviewContent heic = LoadPreviewContent(
            QString::fromStdString((formats / "mei/IMG_2927.HEIC").string()), QSize(300, 300));
        QCOMPARE(heic.kind, PreviewContent::Kind::picture);
        // The phone picture is larger than the box and is scaled to fit, so one of its sides
        // touches 300.
        QVERIFY(heic.picture.width() == 300 || heic.picture.height() == 300);
        for (const char* name : {"mei/with-gps.mov", "mei/sample_mpeg4.mp4"}) {
            const PreviewContent clip =
                LoadPreviewContent(QString::fromStdString((formats / name).string()), {});
            QCOMPARE(clip.kind, PreviewContent::Kind::clip);
            QVERIFY2(clip.duration && clip.duration->count() > 0, name);
        }
    }
};

QTEST_MAIN(RawPreviewTest)
#include "RawPreviewTest.moc"
