#include "app/UnreadableBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

#include "qtlocale/Translations.h"

namespace kadrum {

void ShowUnreadableBox(QWidget* parent, const std::vector<MessageText>& unreadable) {
    if (unreadable.empty()) {
        return;
    }
    QStringList lines;
    for (const MessageText& message : unreadable) {
        lines.append(QString::fromStdString(WithFullStop(TranslateMessage(message).toStdString())));
    }
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("kadrum::UnreadableBox", "Кадрум"),
                    QCoreApplication::translate(
                        "kadrum::UnreadableBox",
                        "Не удалось прочитать папок и файлов: %1. Остальные файлы добавлены.")
                        .arg(unreadable.size()),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("UnreadableBox"));
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.exec();
}

}  // namespace kadrum
