#include "app/Icons.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace kadrum {

namespace {

// Draws the picture, on a 16 x 16 canvas scaled to the size asked for, only when a size is first
// asked for: most sizes are never shown, and drawing them all would slow the program's start.
class DrawnIconEngine : public QIconEngine {
  public:
    explicit DrawnIconEngine(std::function<void(QPainter&)> draw) : m_draw(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        QPixmap drawn = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                         qreal scale) override {
        const int side = qRound(std::min(size.width(), size.height()) * scale);
        if (side <= 0) {
            return {};
        }
        const auto key = std::make_pair(side, mode);
        auto found = m_drawn.find(key);
        if (found == m_drawn.end()) {
            found = m_drawn.emplace(key, Draw(side, mode)).first;
        }
        QPixmap pixmap = found->second;
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    // The sizes a window system is offered for the program's icon.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw); }

    QString key() const override { return QStringLiteral("kadrum-drawn"); }

  private:
    QPixmap Draw(int side, QIcon::Mode mode) const {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(side / 16.0, side / 16.0);
            m_draw(painter);
        }
        if (mode == QIcon::Normal || mode == QIcon::Active) {
            return pixmap;
        }
        // Disabled and selected looks as the style makes them from the plain picture.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    std::function<void(QPainter&)> m_draw;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> m_drawn;
};

QIcon Drawn(std::function<void(QPainter&)> draw) {
    // QIcon takes the engine over and deletes it with the last copy of the icon.
    return QIcon(std::make_unique<DrawnIconEngine>(std::move(draw)).release());
}

QIcon Arrow(bool up) {
    return Drawn([up](QPainter& painter) {
        QPainterPath arrow;
        const double tip = up ? 2 : 14;
        const double base = up ? 8 : 8;
        const double tail = up ? 14 : 2;
        arrow.moveTo(8, tip);
        arrow.lineTo(14, base);
        arrow.lineTo(10.5, base);
        arrow.lineTo(10.5, tail);
        arrow.lineTo(5.5, tail);
        arrow.lineTo(5.5, base);
        arrow.lineTo(2, base);
        arrow.closeSubpath();
        painter.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 0.8));
        painter.setBrush(QColor(0x3d, 0x8b, 0xe0));
        painter.drawPath(arrow);
    });
}

}  // namespace

QIcon HelpIcon() {
    return Drawn([](QPainter& painter) {
        painter.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 0.8));
        painter.setBrush(QColor(0x3d, 0x8b, 0xe0));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        // The question mark as strokes rather than a glyph: a font would be looked up and loaded
        // for this one picture while the window is being made.
        QPainterPath hook;
        hook.moveTo(5.5, 6.2);
        hook.arcTo(QRectF(5.5, 3.6, 5, 5), 180, -225);
        hook.lineTo(8, 9.3);
        hook.lineTo(8, 10);
        painter.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(8, 12.3), 1.05, 1.05);
    });
}

QIcon UpIcon() {
    return Arrow(true);
}

QIcon DownIcon() {
    return Arrow(false);
}

QIcon ProgramIcon() {
    return Drawn([](QPainter& painter) {
        // A film frame with a numbered corner: photos put in order.
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
        painter.setBrush(QColor(0x44, 0x44, 0x44));
        painter.drawRoundedRect(QRectF(1, 2.5, 14, 11), 1.5, 1.5);
        painter.setBrush(QColor(0xe8, 0xb4, 0x3a));
        painter.setPen(Qt::NoPen);
        painter.drawRect(QRectF(3, 4.5, 10, 7));
        painter.setBrush(QColor(0x3d, 0x8b, 0xe0));
        QPainterPath hill;
        hill.moveTo(3, 11.5);
        hill.lineTo(7, 7);
        hill.lineTo(10, 10);
        hill.lineTo(11.5, 8.5);
        hill.lineTo(13, 11.5);
        hill.closeSubpath();
        painter.drawPath(hill);
    });
}

QIcon ClipIcon() {
    return Drawn([](QPainter& painter) {
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
        painter.setBrush(QColor(0x44, 0x44, 0x44));
        painter.drawRoundedRect(QRectF(1, 2.5, 14, 11), 1.5, 1.5);
        // The sprocket holes along both edges.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xdd, 0xdd, 0xdd));
        for (double x = 2.2; x < 14; x += 2.6) {
            painter.drawRect(QRectF(x, 3.4, 1.3, 1.1));
            painter.drawRect(QRectF(x, 11.5, 1.3, 1.1));
        }
        QPainterPath play;
        play.moveTo(6.3, 5.6);
        play.lineTo(10.6, 8);
        play.lineTo(6.3, 10.4);
        play.closeSubpath();
        painter.setBrush(QColor(0xe8, 0xb4, 0x3a));
        painter.drawPath(play);
    });
}

QIcon NoShotTimeIcon() {
    return Drawn([](QPainter& painter) {
        painter.setPen(QPen(QColor(0x8c, 0x5a, 0x1f), 0.9));
        painter.setBrush(QColor(0xf6, 0xd3, 0x8a));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        // The hands at ten past ten, and a slash across: the time is not known.
        painter.setPen(QPen(QColor(0x4a, 0x30, 0x10), 1.3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 8), QPointF(5.2, 5.6));
        painter.drawLine(QPointF(8, 8), QPointF(11.2, 5.2));
        painter.setPen(QPen(QColor(0xc0, 0x30, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.2, 12.8), QPointF(12.8, 3.2));
    });
}

}  // namespace kadrum
