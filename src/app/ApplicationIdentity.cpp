#include "app/ApplicationIdentity.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kadrum {

void SetApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kadrum"));
    QCoreApplication::setApplicationName(QStringLiteral("Kadrum"));
    // Set, but empty: every title ends with it, so Qt appends nothing.
    QGuiApplication::setApplicationDisplayName(QString());
    QGuiApplication::setDesktopFileName(QStringLiteral("kadrum"));
}

}  // namespace kadrum
