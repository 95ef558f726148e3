#include "app/AddFilesFilters.h"

#include <QCoreApplication>

#include "photolist/ReadableKinds.h"

namespace kadrum {

QStringList AddFilesFilters() {
    QStringList readable;
    for (const std::string_view mask : readableFileMasks) {
        readable.append(QString::fromLatin1(mask.data(), static_cast<qsizetype>(mask.size())));
    }
    // The texts belong to the dialog that shows them.
    return {
        QCoreApplication::translate("kadrum::TAddFilesDlg", "Все картинки (%1)")
            .arg(readable.join(QLatin1Char(' '))),
        QStringLiteral("JPEG (*.jpg *.jpeg)"),
        QStringLiteral("Quicktime (*.mov)"),
        QCoreApplication::translate("kadrum::TAddFilesDlg", "Все файлы (*)"),
    };
}

}  // namespace kadrum
