/*
 * Builds the add-files dialog's name filters from the kind tables in photolist, as strings of the
 * form "caption (mask mask ...)", in the order the dialog lists them.
 */
#include "app/AddFilesFilters.h"

#include <string>
#include <vector>

#include <QCoreApplication>

#include "photolist/ReadableKinds.h"

namespace kadrum {

namespace {

// The texts belong to the dialog that shows them.
QString DialogText(const char* text) {
    return QCoreApplication::translate("kadrum::TAddFilesDlg", text);
}

QString Filter(const QString& caption, const std::vector<std::string>& masks) {
    QStringList patterns;
    for (const std::string& mask : masks) {
        patterns.append(QString::fromStdString(mask));
    }
    // For the caption Фото with masks *.jpg and *.png the result is "Фото (*.jpg *.png)"; an empty
    // mask list gives "Фото ()".
    return QStringLiteral("%1 (%2)").arg(caption, patterns.join(QLatin1Char(' ')));
}

}  // namespace

QStringList AddFilesFilters() {
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; DialogText does the lookup
    // at run time. The last entry is already in filter form, so it skips Filter.
    return {
        Filter(DialogText(QT_TRANSLATE_NOOP("kadrum::TAddFilesDlg", "Все поддерживаемые")),
               ReadableFileMasks()),
        Filter(DialogText(QT_TRANSLATE_NOOP("kadrum::TAddFilesDlg", "Фото")),
               FileMasksOf(MediaKind::photo)),
        Filter(DialogText(QT_TRANSLATE_NOOP("kadrum::TAddFilesDlg", "Raw")),
               FileMasksOf(MediaKind::raw)),
        Filter(DialogText(QT_TRANSLATE_NOOP("kadrum::TAddFilesDlg", "HEIC/HEIF/AVIF")),
               FileMasksOf(MediaKind::heif)),
        Filter(DialogText(QT_TRANSLATE_NOOP("kadrum::TAddFilesDlg", "Видео")),
               FileMasksOf(MediaKind::video)),
        DialogText(QT_TRANSLATE_NOOP("kadrum::TAddFilesDlg", "Все файлы (*)")),
    };
}

}  // namespace kadrum
