#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kadrum {

// The primary picture of a HEIC, HEIF or AVIF file, turned upright as the file says, at about
// `boxSize` (never larger than the picture): the file's own thumbnail when it is at least that
// large, else the whole picture scaled down. Throws EInvalidGraphic (PreviewImage.h) when the
// file cannot be read or decoded.
QImage LoadHeifPicture(const QString& path, QSize boxSize);

}  // namespace kadrum
