/*
 * Works out where a top-level window goes and how big it may be, then moves or resizes the widget.
 * The pure helpers (CentredPosition, TitleBarInView, SizeWithin, PositionInside) work on
 * rectangles only. The widget functions collect the screens' available areas and the frame the
 * window system adds. FirstShowPlacement::PlaceOnce acts on its first call only: it settles the
 * layout's size, shrinks the window to fit the screen under the target's centre, and centres it
 * over the target inside that screen.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace kadrum {

namespace {

long long Area(const QRect& rect) {
    // An empty rectangle counts as 0, and the product is taken in 64 bits so that large areas
    // cannot overflow int.
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

int ClampStart(int start, int length, int areaStart, int areaLength) {
    // For example, an area starting at 0 with length 1920 and a window of length 500 give last =
    // 1420, so a start of 1600 becomes 1420. A window longer than the area goes to the area's
    // start.
    const int last = areaStart + std::max(0, areaLength - length);
    return std::clamp(start, areaStart, last);
}

}  // namespace

QPoint CentredPosition(const QSize& frameSize, const QRect& area) {
    const int x = area.x() + (area.width() - frameSize.width()) / 2;
    const int y = area.y() + (area.height() - frameSize.height()) / 2;
    // Negative results become 0. For example, a frame 400 wide centred in an area at 0 that is 300
    // wide gives x = -50, moved to 0.
    return QPoint(std::max(0, x), std::max(0, y));
}

QPoint TitleBarInView(const QRect& frame, int titleBarHeight, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return frame.topLeft();
    }
    // Only a strip as tall as the title bar counts, at least 1 pixel high; any screen touching it
    // leaves the window where it is.
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), std::max(1, titleBarHeight)));
    for (const QRect& screen : screens) {
        if (titleBar.intersects(screen)) {
            return frame.topLeft();
        }
    }
    const QRect* best = &screens.front();
    for (const QRect& screen : screens) {
        // The test is strictly greater, so a tie keeps the earlier screen, and the first screen is
        // used when the frame overlaps none.
        if (Area(frame.intersected(screen)) > Area(frame.intersected(*best))) {
            best = &screen;
        }
    }
    // The whole frame is then moved inside that screen as far as it fits.
    return QPoint(ClampStart(frame.x(), frame.width(), best->x(), best->width()),
                  ClampStart(frame.y(), frame.height(), best->y(), best->height()));
}

void KeepTitleBarInView(QWidget& window) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Available areas, so panels and task bars do not count as room.
        screens.append(screen->availableGeometry());
    }
    const int titleBarHeight = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QPoint place = TitleBarInView(window.frameGeometry(), titleBarHeight, screens);
    if (place != window.frameGeometry().topLeft()) {
        window.move(place);
    }
}

QSize SizeWithin(const QSize& size, const QSize& frameExtra, const QRect& area) {
    // The room is the area minus the frame, at least 1 by 1. For example, a size of 800 by 900
    // with a frame of 2 by 30 in an area of 1920 by 700 gives a room of 1918 by 670 and a result
    // of 800 by 670.
    const QSize room(std::max(1, area.width() - frameExtra.width()),
                     std::max(1, area.height() - frameExtra.height()));
    return size.boundedTo(room);
}

QPoint PositionInside(const QRect& frame, const QRect& area) {
    return QPoint(ClampStart(frame.x(), frame.width(), area.x(), area.width()),
                  ClampStart(frame.y(), frame.height(), area.y(), area.height()));
}

QSize FrameExtra(const QWidget& window) {
    const auto measuredOf = [](const QWidget& shown) {
        return shown.frameGeometry().size() - shown.size();
    };
    // QSize::isEmpty is true when either side is 0 or less, so a frame with no side borders counts
    // as unmeasured.
    if (const QSize measured = measuredOf(window); !measured.isEmpty()) {
        return measured;
    }
    // Before its first showing a window has no frame: another window of the program shows what
    // the window system will give it.
    for (const QWidget* const other : QApplication::topLevelWidgets()) {
        if (other->isVisible() && !measuredOf(*other).isEmpty()) {
            return measuredOf(*other);
        }
    }
    // With nothing to measure, only a title bar's height is assumed.
    return QSize(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
}

QRect ScreenAreaAt(const QPoint& point, const QWidget* window) {
    if (const QScreen* const screen = QGuiApplication::screenAt(point)) {
        return screen->availableGeometry();
    }
    // A point that lies on no screen falls back to the window's own screen, then to the primary
    // one.
    return ScreenAreaOf(window);
}

void KeepWithinScreen(QWidget& window) {
    const QRect area = ScreenAreaAt(window.frameGeometry().center(), &window);
    if (area.isEmpty()) {
        return;
    }
    // Only the size is changed here; the position stays as it is.
    const QSize fitted = SizeWithin(window.size(), FrameExtra(window), area);
    if (fitted != window.size()) {
        window.resize(fitted);
    }
}

void FirstShowPlacement::PlaceOnce(QWidget& window, const QRect& over) {
    if (m_placed) {
        return;
    }
    // Set before any other step, so even the early return below counts as the one placement.
    m_placed = true;
    window.ensurePolished();
    // The layout gives the window its size only when it is first shown; centring the design size
    // would put a window that the font made larger off centre.
    if (QLayout* const layout = window.layout()) {
        layout->activate();
    }
    const QRect area = ScreenAreaAt(over.center(), &window);
    if (area.isEmpty()) {
        // With no screen area known, the window is centred over the target with no screen limit,
        // only kept at non-negative coordinates.
        window.move(CentredPosition(window.frameGeometry().size(), over));
        return;
    }
    const QSize extra = FrameExtra(window);
    const QSize fitted = SizeWithin(window.size(), extra, area);
    if (fitted != window.size()) {
        window.resize(fitted);
    }
    // Centred at the size the window has now; kept inside with room for the frame it will get.
    const QSize shown = window.frameGeometry().size();
    const QPoint centred(over.x() + (over.width() - shown.width()) / 2,
                         over.y() + (over.height() - shown.height()) / 2);
    window.move(PositionInside(QRect(centred, window.size() + extra), area));
}

QRect ScreenAreaOf(const QWidget* window) {
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    // An empty rectangle when there is no screen at all.
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace kadrum
