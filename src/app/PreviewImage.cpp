#include "app/PreviewImage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QTransform>

#include "app/HeifPicture.h"
#include "app/Icons.h"
#include "base/OsError.h"
#include "exif/bytes/FileByteSource.h"
#include "exif/containers/ClipDuration.h"
#include "exif/preview/EmbeddedPreview.h"
#include "photolist/ReadableKinds.h"
#include "qtlocale/Translations.h"

namespace kadrum {

namespace {

// The picture kinds the preview decodes by extension alone.
std::optional<QByteArray> DecoderByName(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        return QByteArrayLiteral("jpeg");
    }
    if (extension == QLatin1String("bmp") || extension == QLatin1String("ico")) {
        return extension.toLatin1();
    }
    return std::nullopt;
}

// Opens the file at `path` for reading into `file`; the failure names the file and the system's
// reason, which QFile would only give as an English text.
void OpenForReading(QFile& file, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        RaiseFileError(MessageCode::FileNotOpened, {path.toStdString()}, errno);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        RaiseFileError(MessageCode::FileNotOpened, {path.toStdString()}, EIO);
    }
}

EInvalidGraphic UnknownKind(const QString& path) {
    return EInvalidGraphic(MessageCode::PictureExtensionUnknown,
                           {QFileInfo(path).suffix().toStdString()});
}

// Reads the picture decoded at about the box's size; `turn` is how it will be turned upright,
// which the decoder does after scaling.
QImage ReadFitted(QImageReader& reader, QSize boxSize, QImageIOHandler::Transformations turn) {
    const bool quarterTurn = turn.testFlag(QImageIOHandler::TransformationRotate90);
    QSize size = reader.size();
    if (size.isValid() && boxSize.isValid()) {
        if (quarterTurn) {
            size.transpose();
        }
        const QSize fitted = size.scaled(boxSize, Qt::KeepAspectRatio);
        if (fitted.width() < size.width()) {
            reader.setScaledSize(quarterTurn ? fitted.transposed() : fitted);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw EInvalidGraphic(MessageCode::PictureNotDecoded, {reader.errorString().toStdString()});
    }
    return image;
}

QImage LoadByName(const QString& path, const QByteArray& format, QSize boxSize) {
    QFile file;
    OpenForReading(file, path);
    QImageReader reader(&file, format);
    reader.setAutoTransform(true);
    return ReadFitted(reader, boxSize, reader.transformation());
}

QImage LoadEmbedded(const EmbeddedPreview& preview, QSize boxSize) {
    // The bytes outlive the reader; nothing is copied.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(preview.jpeg.bytes().data()),
                                static_cast<qsizetype>(preview.jpeg.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("jpeg"));
    // The raw file's orientation is the one that counts, not what the preview may say itself.
    reader.setAutoTransform(false);
    const QImageIOHandler::Transformations turn = TransformationOfOrientation(preview.orientation);
    return Turned(ReadFitted(reader, boxSize, turn), turn);
}

// Whatever decoder Qt has for the bytes; none when it has none.
std::optional<QImage> LoadByContent(QFile& file, QSize boxSize) {
    file.seek(0);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return std::nullopt;
    }
    return ReadFitted(reader, boxSize, reader.transformation());
}

// A TIFF picture is its own image, where a raw file's is the preview it carries.
bool IsTiffPicture(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("tif") || extension == QLatin1String("tiff");
}

}  // namespace

QImageIOHandler::Transformations TransformationOfOrientation(int orientation) {
    switch (orientation) {
        case 2:
            return QImageIOHandler::TransformationMirror;
        case 3:
            return QImageIOHandler::TransformationRotate180;
        case 4:
            return QImageIOHandler::TransformationFlip;
        case 5:
            return QImageIOHandler::TransformationFlipAndRotate90;
        case 6:
            return QImageIOHandler::TransformationRotate90;
        case 7:
            return QImageIOHandler::TransformationMirrorAndRotate90;
        case 8:
            return QImageIOHandler::TransformationRotate270;
        default:
            return QImageIOHandler::TransformationNone;
    }
}

QImage Turned(QImage image, QImageIOHandler::Transformations turn) {
    // Mirroring first, then a quarter turn clockwise, makes each of the eight.
    const bool mirror = turn.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = turn.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip) {
        image = image.mirrored(mirror, flip);
    }
    if (turn.testFlag(QImageIOHandler::TransformationRotate90)) {
        image = image.transformed(QTransform().rotate(90));
    }
    return image;
}

QImage LoadPreview(const QString& path, QSize boxSize) {
    if (const std::optional<QByteArray> format = DecoderByName(path)) {
        return LoadByName(path, *format, boxSize);
    }
    QFile file;
    OpenForReading(file, path);
    if (ReadableKindOf(path.toStdString()) == MediaKind::heif) {
        // Opened first, so that a file that cannot be opened says why as the others do.
        file.close();
        return LoadHeifPicture(path, boxSize);
    }
    if (IsTiffPicture(path)) {
        if (std::optional<QImage> image = LoadByContent(file, boxSize)) {
            return *std::move(image);
        }
    }
    // A file that cannot be read fails with its name and the reason.
    const std::optional<EmbeddedPreview> embedded = findEmbeddedPreview(path.toStdString());
    if (embedded) {
        return LoadEmbedded(*embedded, boxSize);
    }
    if (std::optional<QImage> image = LoadByContent(file, boxSize)) {
        return *std::move(image);
    }
    throw UnknownKind(path);
}

namespace {

std::optional<std::chrono::milliseconds> DurationOfClip(const QString& path) {
    try {
        return clipDuration(FileByteSource(path.toStdString()));
    } catch (const Exception&) {
        // A clip that cannot be read is still a clip; its length is then unknown.
        return std::nullopt;
    }
}

}  // namespace

PreviewContent LoadPreviewContent(const QString& path, QSize boxSize) {
    using Kind = PreviewContent::Kind;
    // A link that leads nowhere is as gone as its file.
    if (!QFileInfo::exists(path)) {
        return {.kind = Kind::missing};
    }
    const std::optional<MediaKind> kind = ReadableKindOf(path.toStdString());
    if (kind == MediaKind::video) {
        return {.kind = Kind::clip, .duration = DurationOfClip(path)};
    }
    try {
        return {.kind = Kind::picture, .picture = LoadPreview(path, boxSize)};
    } catch (const EInvalidGraphic&) {
        return {.kind = kind == MediaKind::raw ? Kind::rawWithoutPreview : Kind::nothing};
    } catch (const Exception& failure) {
        // Gone between the test above and the read.
        if (!QFileInfo::exists(path)) {
            return {.kind = Kind::missing};
        }
        // The failure names the file and says why, in the window's language.
        return {.kind = Kind::unreadable, .reason = TranslateFailure(failure)};
    }
}

QString DurationText(std::chrono::milliseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const auto twoDigits = [](long long value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (seconds < 3600) {
        return QString::number(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
    }
    return QString::number(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) +
           QLatin1Char(':') + twoDigits(seconds % 60);
}

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewImg"));
    setMinimumSize(32, 32);
}

void PreviewBox::SetImage(QImage image) {
    m_kind = image.isNull() ? PreviewContent::Kind::nothing : PreviewContent::Kind::picture;
    m_image = std::move(image);
    m_note.clear();
    m_noteIcon = QIcon();
    setToolTip(QString());
    update();
}

void PreviewBox::SetContent(const PreviewContent& content) {
    using Kind = PreviewContent::Kind;
    SetImage(content.kind == Kind::picture ? content.picture : QImage());
    m_kind = content.kind;
    const QStyle& style = *QApplication::style();
    switch (content.kind) {
        case Kind::picture:
        case Kind::nothing:
            break;
        case Kind::clip:
            m_noteIcon = ClipIcon();
            m_note = content.duration ? tr("Видео, %1").arg(DurationText(*content.duration))
                                      : tr("Видео");
            break;
        case Kind::rawWithoutPreview:
            m_noteIcon = style.standardIcon(QStyle::SP_FileIcon);
            m_note = tr("В raw-файле нет встроенного превью");
            break;
        case Kind::missing:
            m_noteIcon = style.standardIcon(QStyle::SP_MessageBoxWarning);
            m_note = tr("Файл не найден: он удалён или перемещён после добавления");
            break;
        case Kind::unreadable:
            m_noteIcon = style.standardIcon(QStyle::SP_MessageBoxWarning);
            m_note = content.reason;
            break;
    }
    setToolTip(m_note);
    update();
}

void PreviewBox::paintEvent(QPaintEvent*) {
    if (!m_note.isEmpty()) {
        // The icon in the middle, the line under it, wrapped to the box.
        QPainter painter(this);
        const int side = std::min({48, width() / 2, height() / 2});
        const QRect iconRect((width() - side) / 2, height() / 2 - side, side, side);
        m_noteIcon.paint(&painter, iconRect);
        const QRect textRect(4, iconRect.bottom() + 8, width() - 8,
                             height() - iconRect.bottom() - 12);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_note);
        return;
    }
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
