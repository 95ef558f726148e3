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

// Places a window centred on `area` before it is first shown; later showings leave it where the
// user last had it.
class FirstShowPlacement {
  public:
    void PlaceOnce(QWidget& window, const QRect& area);

  private:
    bool m_placed = false;
};

// The available area of the screen that shows `window`, or of the primary screen.
QRect ScreenAreaOf(const QWidget* window);

}  // namespace kadrum
