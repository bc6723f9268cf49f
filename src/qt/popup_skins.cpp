/*
 * Paints and converts the popup skins. PaintPopupSkin draws an opaque image for one popup kind:
 * magenta outside a rounded outline, a light gradient body, and a coloured title band with a round
 * badge symbol and a title. ToSkinImage flattens any image into the row-major pixel list the
 * desktop popup logic takes.
 */
#include "qt/popup_skins.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace korvane::qt {
namespace {

struct Look {
  QColor band;
  QColor bandLight;
  QString symbol;
};

Look LookOf(desktop::PopupKind kind) {
  // Information, and any value not listed, falls through to the final return.
  switch (kind) {
    case desktop::PopupKind::kWarning:
      return {QColor(0xC8, 0x86, 0x00), QColor(0xF2, 0xB8, 0x2E), QStringLiteral("!")};
    case desktop::PopupKind::kError:
      return {QColor(0xB0, 0x24, 0x1C), QColor(0xE0, 0x50, 0x44), QString(QChar(0x00D7))};
    case desktop::PopupKind::kInformation:
      break;
  }
  return {QColor(0x23, 0x5E, 0xA8), QColor(0x4A, 0x8C, 0xD8), QStringLiteral("i")};
}

QPainterPath Rounded(const QRectF& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

}  // namespace

QImage PaintPopupSkin(desktop::PopupKind kind) {
  const Look look = LookOf(kind);
  QImage image(kSkinWidth, kSkinHeight, QImage::Format_RGB32);
  // Magenta fills every pixel left outside the rounded shape.
  image.fill(QColor(255, 0, 255));
  QPainter painter(&image);
  // The outline is drawn without smoothing: a pixel blended with the magenta
  // around it would stay in the window as a pink fringe.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  const QPainterPath outer = Rounded(QRectF(0, 0, kSkinWidth, kSkinHeight), 12);
  painter.fillPath(outer, look.band.darker(130));
  // The inner path is inset by one pixel, so the darker outer fill stays visible only as a
  // one-pixel border.
  const QPainterPath inner = Rounded(QRectF(1, 1, kSkinWidth - 2, kSkinHeight - 2), 11);
  QLinearGradient body(0, 0, 0, kSkinHeight);
  body.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  body.setColorAt(1, QColor(0xE4, 0xE9, 0xF0));
  painter.fillPath(inner, body);

  // Clipping to the inner path makes the square band follow the rounded top corners.
  painter.setClipPath(inner);
  QLinearGradient band(0, 0, 0, 34);
  band.setColorAt(0, look.bandLight);
  band.setColorAt(1, look.band);
  painter.fillRect(QRect(0, 0, kSkinWidth, 34), band);
  // A one-pixel darker line separates the 34-pixel band from the body.
  painter.fillRect(QRect(0, 34, kSkinWidth, 1), look.band.darker(150));

  // Smoothing is turned back on only for the badge and text, which lie inside the body, away from
  // the magenta.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const QRectF badge(8, 5, 24, 24);
  painter.setBrush(Qt::white);
  painter.drawEllipse(badge);
  QFont symbolFont(QStringLiteral("Arial"));
  symbolFont.setBold(true);
  symbolFont.setPixelSize(18);
  painter.setFont(symbolFont);
  painter.setPen(look.band);
  painter.drawText(badge, Qt::AlignCenter, look.symbol);

  QFont titleFont(QStringLiteral("Arial"));
  titleFont.setBold(true);
  titleFont.setPixelSize(14);
  painter.setFont(titleFont);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(40, 0, kSkinWidth - 48, 34), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Korvane"));
  return image;
}

desktop::SkinImage ToSkinImage(const QImage& image) {
  // Converting ensures four bytes per pixel, which the QRgb reinterpret of each scan line relies
  // on.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  desktop::SkinImage skin{rgb.width(), rgb.height(), {}};
  // The size_t cast keeps width times height from overflowing int.
  skin.pixels.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      skin.pixels.push_back(row[x] & 0xFFFFFFu);
  }
  return skin;
}

}  // namespace korvane::qt
