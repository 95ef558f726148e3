#include "app/Icons.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kadrum {

namespace {

// Draws the picture at a few sizes, on a 16 x 16 canvas scaled to each.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        icon.addPixmap(pixmap);
    }
    return icon;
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
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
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

}  // namespace kadrum
