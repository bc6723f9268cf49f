/*
 * Paints the tray icon for a state at five sizes into one QIcon, so the tray can choose the size
 * it shows.
 */
#include "qt/tray_icons.hpp"

#include <QPainter>
#include <QPixmap>

namespace korvane::qt {

QIcon TrayIconImage(TrayIcon state) {
  // Any state other than normal or warning gets the third colour.
  const QColor colour = state == TrayIcon::kNormal    ? QColor(46, 139, 87)
                        : state == TrayIcon::kWarning ? QColor(230, 160, 20)
                                                      : QColor(200, 40, 40);
  QIcon icon;
  for (const int size : {16, 22, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    // The transparent fill lets everything outside the card show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 16-unit grid and then scaled. At 32 pixels a unit is 2, so the
    // card spans x from 2 to 30.
    const qreal unit = size / 16.0;
    // The card.
    painter.setPen(QPen(colour.darker(150), unit));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1 * unit, 3 * unit, 14 * unit, 10 * unit), 2 * unit, 2 * unit);
    // Its photo and the machine-readable lines.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3 * unit, 5 * unit, 3.5 * unit, 4 * unit));
    painter.drawRect(QRectF(8 * unit, 5.5 * unit, 5 * unit, 1 * unit));
    painter.drawRect(QRectF(8 * unit, 7.5 * unit, 5 * unit, 1 * unit));
    painter.drawRect(QRectF(3 * unit, 10.5 * unit, 10 * unit, 1 * unit));
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace korvane::qt
