/*
 * Draws the tool's pictures at run time on transparent pixmaps. Each public function derives a
 * height from the requested width, opens an antialiased painter and builds its picture from the
 * umbrella and page helpers and three shared colours. The wait picture paints the page before the
 * umbrella, so the canopy covers the top of the sheet. The icon is instead gathered from PNG
 * resources.
 */
#include "app/Pictures.h"

#include <QDirIterator>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ombrel::app {

namespace {

const QColor kDeepBlue(22, 64, 128);
const QColor kLightBlue(86, 148, 214);
const QColor kPaper(250, 250, 246);

// A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is painted
// on it.
QPixmap blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// An umbrella, the product's emblem, centred on (cx, top) with the given span.
void drawUmbrella(QPainter& painter, qreal cx, qreal top, qreal span) {
    const qreal r = span / 2;
    QPainterPath canopy;
    canopy.moveTo(cx - r, top + r);
    // The arc's rectangle is the circle of radius r centred at (cx, top + r); sweeping -180
    // degrees from the left end goes over the top to the right end, giving the dome.
    canopy.arcTo(QRectF(cx - r, top, span, span), 180, -180);
    // The scalloped rim: three shallow arcs back to the left.
    const qreal scallop = span / 3;
    // With span 90, scallop is 30 and the arcs cover cx+15..cx+45, cx-15..cx+15 and cx-45..cx-15;
    // each arc is centred on the rim line top + r, so together they close the canopy from right to
    // left.
    for (int i = 0; i < 3; ++i) {
        const qreal right = cx + r - i * scallop;
        canopy.arcTo(QRectF(right - scallop, top + r - scallop / 4, scallop, scallop / 2), 0, 180);
    }
    canopy.closeSubpath();
    QLinearGradient fill(cx, top, cx, top + r);
    fill.setColorAt(0, kLightBlue);
    fill.setColorAt(1, kDeepBlue);
    painter.setPen(QPen(kDeepBlue.darker(130), 1.5));
    painter.setBrush(fill);
    painter.drawPath(canopy);

    QPen shaft(kDeepBlue.darker(140), span / 24, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(shaft);
    painter.setBrush(Qt::NoBrush);
    const qreal bottom = top + span * 0.95;
    painter.drawLine(QPointF(cx, top + r), QPointF(cx, bottom));
    // Unlike arcTo's degrees, drawArc takes sixteenths of a degree; the half ellipse is centred on
    // (cx - span/16, bottom), so its right end meets the shaft and the hook curls below it.
    painter.drawArc(QRectF(cx - span / 8, bottom - span / 16, span / 8, span / 8), 0, -180 * 16);
}

// A sheet coming out of a printer, under the umbrella.
void drawPage(QPainter& painter, const QRectF& sheet) {
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(kPaper);
    painter.drawRect(sheet);
    painter.setPen(QPen(QColor(170, 170, 170), 1));
    // A sheet 60 high gets lines at 12, 24, 36 and 48 below its top; 60 fails the test against
    // bottom - 4.
    for (qreal y = sheet.top() + sheet.height() / 5; y < sheet.bottom() - 4;
         y += sheet.height() / 5) {
        painter.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
    }
}

}  // namespace

QPixmap productLogo(int width) {
    // With width 300, height is 200 and span 124; the handle's hook ends near y 129.5, so the
    // caption rectangle starts at 130 and is 70 high.
    const int height = width * 2 / 3;
    QPixmap pixmap = blank(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal span = height * 0.62;
    drawUmbrella(painter, width / 2.0, 4, span);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 6);
    painter.setFont(font);
    painter.setPen(kDeepBlue);
    painter.drawText(QRectF(0, span + 6, width, height - span - 6), Qt::AlignCenter,
                     QStringLiteral("Ombrel Printing"));
    return pixmap;
}

QPixmap controllerPicture(int width) {
    const int height = width / 2;
    QPixmap pixmap = blank(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(4, height * 0.2, width - 8, height * 0.6);
    QLinearGradient metal(body.topLeft(), body.bottomLeft());
    metal.setColorAt(0, QColor(210, 214, 220));
    metal.setColorAt(1, QColor(120, 126, 136));
    painter.setPen(QPen(QColor(70, 74, 80), 1.5));
    painter.setBrush(metal);
    painter.drawRoundedRect(body, 6, 6);
    // Front panel: a row of status lights and a label strip.
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(i == 0 ? QColor(60, 200, 90) : QColor(240, 170, 40));
        painter.drawEllipse(QPointF(body.left() + 16 + i * 14, body.center().y()), 4, 4);
    }
    painter.setBrush(QColor(40, 44, 52));
    painter.drawRect(QRectF(body.right() - body.width() * 0.45, body.top() + body.height() * 0.3,
                            body.width() * 0.38, body.height() * 0.4));
    return pixmap;
}

QPixmap waitPicture(int width) {
    const int height = width * 3 / 4;
    QPixmap pixmap = blank(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPage(painter, QRectF(width * 0.3, height * 0.45, width * 0.4, height * 0.5));
    drawUmbrella(painter, width / 2.0, 2, height * 0.6);
    return pixmap;
}

QIcon applicationIcon() {
    // The pictures rendered from desktop/ombrel-printing-tool.svg for the icon theme, carried
    // as resources in the theme's own layout (:/icons/48x48/apps/...).
    QIcon icon;
    // The icon is empty when no PNG is found; otherwise QIcon chooses among the added files by
    // size.
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        icon.addFile(pictures.next());
    }
    return icon;
}

}  // namespace ombrel::app
