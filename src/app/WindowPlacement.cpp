#include "app/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace kadrum {

namespace {

long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

int ClampStart(int start, int length, int areaStart, int areaLength) {
    const int last = areaStart + std::max(0, areaLength - length);
    return std::clamp(start, areaStart, last);
}

}  // namespace

QPoint CentredPosition(const QSize& frameSize, const QRect& area) {
    const int x = area.x() + (area.width() - frameSize.width()) / 2;
    const int y = area.y() + (area.height() - frameSize.height()) / 2;
    return QPoint(std::max(0, x), std::max(0, y));
}

QPoint TitleBarInView(const QRect& frame, int titleBarHeight, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return frame.topLeft();
    }
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), std::max(1, titleBarHeight)));
    for (const QRect& screen : screens) {
        if (titleBar.intersects(screen)) {
            return frame.topLeft();
        }
    }
    const QRect* best = &screens.front();
    for (const QRect& screen : screens) {
        if (Area(frame.intersected(screen)) > Area(frame.intersected(*best))) {
            best = &screen;
        }
    }
    return QPoint(ClampStart(frame.x(), frame.width(), best->x(), best->width()),
                  ClampStart(frame.y(), frame.height(), best->y(), best->height()));
}

void KeepTitleBarInView(QWidget& window) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    const int titleBarHeight = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QPoint place = TitleBarInView(window.frameGeometry(), titleBarHeight, screens);
    if (place != window.frameGeometry().topLeft()) {
        window.move(place);
    }
}

void FirstShowPlacement::PlaceOnce(QWidget& window, const QRect& area) {
    if (m_placed) {
        return;
    }
    m_placed = true;
    window.ensurePolished();
    // The layout gives the window its size only when it is first shown; centring the design size
    // would put a window that the font made larger off centre.
    if (QLayout* const layout = window.layout()) {
        layout->activate();
    }
    window.move(CentredPosition(window.frameGeometry().size(), area));
}

QRect ScreenAreaOf(const QWidget* window) {
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace kadrum
