/*
 * Turns an add summary into a message box: one line for files skipped by masks, one line for
 * unreadable items with each reason in the details, and an extra button for adding the skipped
 * files. Returns true only when the user presses that button.
 */
#include "app/AddSummaryBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "photolist/ReadableKinds.h"
#include "qtlocale/Translations.h"

namespace kadrum {

namespace {

QString BoxText(const char* text) {
    return QCoreApplication::translate("kadrum::AddSummaryBox", text);
}

QString Sentence(const MessageText& message) {
    // Each reason becomes one detail line. The text goes through std::string because WithFullStop
    // works on that type.
    return QString::fromStdString(WithFullStop(TranslateMessage(message).toStdString()));
}

}  // namespace

bool ShowAddSummaryBox(QWidget* parent, const AddSummary& summary) {
    // When there is nothing to report, no box is shown and the result is false.
    if (!summary.LeftSomethingOut()) {
        return false;
    }
    QStringList text;
    if (!summary.skipped.empty()) {
        text.append(TranslateMessage(SkippedByMasksSummary(summary.added, summary.skipped)));
    }
    QStringList details;
    if (!summary.unreadable.empty()) {
        text.append(
            BoxText(QT_TRANSLATE_NOOP(
                        "kadrum::AddSummaryBox",
                        "Не удалось прочитать папок и файлов: %1. Остальные файлы добавлены."))
                .arg(summary.unreadable.size()));
        for (const MessageText& message : summary.unreadable) {
            details.append(Sentence(message));
        }
    }
    // Unreadable items make the box a warning; skipped files alone keep it informational.
    QMessageBox box(summary.unreadable.empty() ? QMessageBox::Information : QMessageBox::Warning,
                    BoxText(QT_TRANSLATE_NOOP("kadrum::AddSummaryBox", "Кадрум")),
                    text.join(QLatin1Char('\n')), QMessageBox::Close, parent);
    box.setObjectName(QStringLiteral("AddSummaryBox"));
    // Plain text keeps file names that contain markup characters from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) {
        box.setDetailedText(details.join(QLatin1Char('\n')));
    }
    QPushButton* addSkipped = nullptr;
    if (!summary.skipped.empty()) {
        addSkipped = box.addButton(
            BoxText(QT_TRANSLATE_NOOP("kadrum::AddSummaryBox", "Добавить пропущенные")),
            QMessageBox::AcceptRole);
        addSkipped->setObjectName(QStringLiteral("AddSkippedButton"));
    }
    // Closing is the harmless answer.
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
    // The result compares the clicked button with the added one, so closing with Escape or the
    // Close button gives false.
    return addSkipped != nullptr && box.clickedButton() == addSkipped;
}

}  // namespace kadrum
