#include "app/AddFilesFilters.h"

#include <QCoreApplication>

#include "photolist/ReadableKinds.h"

namespace kadrum {

QStringList AddFilesFilters() {
    QStringList readable;
    for (const std::string& mask : ReadableFileMasks()) {
        readable.append(QString::fromStdString(mask));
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
