#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kadrum {

// The top-left corner that centres a window of `frameSize` on `area`; a coordinate below 0
// becomes 0.
QPoint CentredPosition(const QSize& frameSize, const QRect& area);

// Where a window goes so that its title bar can be grabbed: unchanged while some part of the
// strip `titleBarHeight` high along its top edge lies on one of `screens`; otherwise moved just
// far enough into the screen it overlaps most (the first screen when it overlaps none).
QPoint TitleBarInView(const QRect& frame, int titleBarHeight, const QList<QRect>& screens);

// Applies TitleBarInView to a top-level window with the available areas of the present screens.
void KeepTitleBarInView(QWidget& window);

// `size` made no larger than what fits `area` once a frame of `frameExtra` is added to it.
QSize SizeWithin(const QSize& size, const QSize& frameExtra, const QRect& area);

// Where `frame` goes to lie inside `area`, moved no further than it must; a frame larger than
// the area keeps its top-left corner on it.
QPoint PositionInside(const QRect& frame, const QRect& area);

// What the window system's frame adds to the window's size: measured once the window has a
// frame, a title bar's height before.
QSize FrameExtra(const QWidget& window);

// The available area of the screen that holds `point`, or of the window's screen.
QRect ScreenAreaAt(const QPoint& point, const QWidget* window);

// Shrinks a top-level window that would not fit the available area of its screen; its place
// is left alone.
void KeepWithinScreen(QWidget& window);

// Places a window centred on `over` (a screen's area, or the frame of the window it belongs
// to) before it is first shown, shrunk and moved as much as it takes to lie inside the screen;
// later showings leave it where the user last had it.
class FirstShowPlacement {
  public:
    void PlaceOnce(QWidget& window, const QRect& over);

  private:
    bool m_placed = false;
};

// The available area of the screen that shows `window`, or of the primary screen.
QRect ScreenAreaOf(const QWidget* window);

}  // namespace kadrum
