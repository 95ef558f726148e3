#include "app/PreviewImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace kadrum {

namespace {

// The picture kinds the preview knows, by extension.
QByteArray DecoderFor(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        return QByteArrayLiteral("jpeg");
    }
    if (extension == QLatin1String("bmp") || extension == QLatin1String("ico")) {
        return extension.toLatin1();
    }
    throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)")
                              .arg(QFileInfo(path).suffix())
                              .toStdString());
}

}  // namespace

QImage LoadPreview(const QString& path, QSize boxSize) {
    const QByteArray format = DecoderFor(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(path, file.errorString())
                            .toStdString());
    }
    QImageReader reader(&file, format);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && boxSize.isValid()) {
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
            size.transpose();
        }
        const QSize fitted = size.scaled(boxSize, Qt::KeepAspectRatio);
        if (fitted.width() < size.width()) {
            // The decoder scales before turning the picture upright.
            reader.setScaledSize(
                reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                    ? fitted.transposed()
                    : fitted);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw EInvalidGraphic(reader.errorString().toStdString());
    }
    return image;
}

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewImg"));
    setMinimumSize(32, 32);
}

void PreviewBox::SetImage(QImage image) {
    m_image = std::move(image);
    update();
}

void PreviewBox::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    painter.drawImage(target, m_image);
}

}  // namespace kadrum
