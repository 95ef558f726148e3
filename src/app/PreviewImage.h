#pragma once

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
// its EXIF orientation: JPEG, BMP and ICO files by their extension; a raw file by the largest
// JPEG preview it carries, turned by the raw's orientation; any other file by whatever decoder
// Qt has for its bytes. Throws EInvalidGraphic (no decoder, or data it cannot read), or
// kadrum::Exception MessageCode::FileNotOpened with the path and the reason.
QImage LoadPreview(const QString& path, QSize boxSize);

// How a picture of EXIF orientation 1 to 8 is turned upright; none for any other value.
QImageIOHandler::Transformations TransformationOfOrientation(int orientation);
// The picture turned as `turn` says.
QImage Turned(QImage image, QImageIOHandler::Transformations turn);

// Shows a picture scaled to fit, larger or smaller, with its aspect ratio, centred.
class PreviewBox : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewBox(QWidget* parent = nullptr);
    void SetImage(QImage image);
    void ClearImage() { SetImage({}); }
    const QImage& image() const { return m_image; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
};

}  // namespace kadrum
