#include "app/AddFilesFilters.h"

#include "photolist/ReadableKinds.h"

namespace kadrum {

QStringList AddFilesFilters() {
    QStringList readable;
    for (const std::string_view mask : readableFileMasks) {
        readable.append(QString::fromLatin1(mask.data(), static_cast<qsizetype>(mask.size())));
    }
    return {
        QStringLiteral("Все картинки (%1)").arg(readable.join(QLatin1Char(' '))),
        QStringLiteral("JPEG (*.jpg *.jpeg)"),
        QStringLiteral("Quicktime (*.mov)"),
        QStringLiteral("Все файлы (*)"),
    };
}

}  // namespace kadrum
