#include "app/ErrorBox.h"

#include <exception>

#include <QMessageBox>

#include "datetime/Exception.h"

namespace kadrum {

void ShowErrorBox(QWidget* parent, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Кадрум"),
                    QString::fromStdString(WithFullStop(message)), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error.what());
    }
}

}  // namespace kadrum
