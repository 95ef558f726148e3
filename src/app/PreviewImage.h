#pragma once

#include <chrono>
#include <optional>

#include <QIcon>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>
#include <QWidget>

#include "base/Exception.h"

namespace kadrum {

// The picture could not be decoded: no decoder for the extension, or data it cannot read. The
// window catches it apart from the failures it reports: a picture without a preview is no error.
class EInvalidGraphic : public Exception {
  public:
    using Exception::Exception;
};

// Loads a picture for a box of `boxSize` pixels, decoded at about that size and turned upright by
// its EXIF orientation: JPEG, BMP and ICO files by their extension; HEIC, HEIF and AVIF files
// through libheif, turned as the file says; a raw file by the largest JPEG preview it carries,
// turned by the raw's orientation; any other file by whatever decoder Qt has for its bytes.
// Throws EInvalidGraphic (no decoder, or data it cannot read), or kadrum::Exception
// MessageCode::FileNotOpened with the path and the reason.
QImage LoadPreview(const QString& path, QSize boxSize);

// What the preview area shows for a file: its picture, or what it is instead.
struct PreviewContent {
    enum class Kind {
        picture,            // `picture` holds it
        clip,               // a clip, with its `duration` when its header tells it
        rawWithoutPreview,  // a raw file that carries no picture to show
        missing,            // the file is no longer there
        unreadable,         // the file is there but cannot be opened; `reason` is the message
        nothing,            // no picture that Kadrum can decode
    };
    Kind kind = Kind::nothing;
    QImage picture{};
    std::optional<std::chrono::milliseconds> duration{};
    QString reason{};
};

// The preview of a file, never throwing: LoadPreview's picture, a clip's duration read from its
// header instead of a picture, or why there is nothing to show.
PreviewContent LoadPreviewContent(const QString& path, QSize boxSize);

// "0:07", "12:30", "1:02:03": a clip's length as players show it, whole seconds.
QString DurationText(std::chrono::milliseconds duration);

// How a picture of EXIF orientation 1 to 8 is turned upright; none for any other value.
QImageIOHandler::Transformations TransformationOfOrientation(int orientation);
// The picture turned as `turn` says.
QImage Turned(QImage image, QImageIOHandler::Transformations turn);

// Shows a picture scaled to fit, larger or smaller, with its aspect ratio, centred; or, for a
// file without one, an icon and a line that says what the file is or why nothing is shown.
class PreviewBox : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewBox(QWidget* parent = nullptr);
    void SetImage(QImage image);
    void ClearImage() { SetImage({}); }
    void SetContent(const PreviewContent& content);
    const QImage& image() const { return m_image; }
    // What the box says in place of a picture; empty while it shows one, or nothing.
    const QString& Note() const { return m_note; }
    PreviewContent::Kind ContentKind() const { return m_kind; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
    PreviewContent::Kind m_kind = PreviewContent::Kind::nothing;
    QString m_note;
    QIcon m_noteIcon;
};

}  // namespace kadrum
