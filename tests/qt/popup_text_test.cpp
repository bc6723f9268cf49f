/*
 * Checks LayOutPopupText, which turns a popup's text into lines for a given font, rectangle and
 * paint device. Each line carries its text, top and height. Fixed cases compare only the line
 * texts. The text that overflows is then checked for fit, order and a trailing ellipsis.
 */
#include "qt/popup_text.hpp"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

namespace korvane::qt {
namespace {

// Drops the positions so the fixed cases compare only the line contents.
std::vector<QString> Texts(const std::vector<PopupTextLine>& lines) {
  std::vector<QString> texts;
  for (const PopupTextLine& line : lines)
    texts.push_back(line.text);
  return texts;
}

// The popup's text rectangle, 194 x 53, in its 9-point font.
TEST(PopupText, WrapsBreaksAndCutsShortWithAnEllipsis) {
  // The image only serves as the device the font is measured against.
  QImage device(10, 10, QImage::Format_RGB32);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9);
  const QSizeF area(194, 53);
  const QString ellipsis(QChar(0x2026));
  const QString longName = QStringLiteral(
      "Device Connected! (/dev/serial/by-id/usb-Prolific_Technology_Inc._"
      "USB-Serial_Controller_D-if00-port0)");
  struct Case {
    const char* name;
    QString text;
    std::vector<QString> lines;
  };
  const Case cases[] = {
      {"OneLine", QStringLiteral("Reading error!"), {QStringLiteral("Reading error!")}},
      {"Empty", QString(), {QString()}},
      {"BlankLineKept",
       QStringLiteral("a\n\nb"),
       {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {"LineFeedBreaks",
       QStringLiteral("Device\nDisconnected!"),
       {QStringLiteral("Device"), QStringLiteral("Disconnected!")}},
      {"CarriageReturnLineFeedBreaksOnce",
       QStringLiteral("a\r\nb"),
       {QStringLiteral("a"), QStringLiteral("b")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Texts(LayOutPopupText(c.text, font, area, &device)), c.lines);
  }

  // Too long for three lines: the lines stay inside the rectangle, each fits
  // its width, and the last ends in an ellipsis.
  const auto lines = LayOutPopupText(longName + longName, font, area, &device);
  // Built on the same device passed to the layout, so widths are measured at the same resolution.
  const QFontMetricsF metrics(font, &device);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_LE(lines.back().top + lines.back().height, area.height());
  EXPECT_TRUE(lines.back().text.endsWith(ellipsis)) << lines.back().text.toStdString();
  for (const PopupTextLine& line : lines) {
    EXPECT_LE(metrics.horizontalAdvance(line.text), area.width()) << line.text.toStdString();
    EXPECT_FALSE(line.text.isEmpty());
  }
  // Tops strictly increase, so no two lines overlap in order.
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_GT(lines[i].top, lines[i - 1].top);
  // What fits whole has no ellipsis.
  for (const auto& line :
       LayOutPopupText(QStringLiteral("Device Connected! (COM3)"), font, area, &device)) {
    // A text that fits whole keeps every character, with no ellipsis added.
    EXPECT_FALSE(line.text.contains(ellipsis));
  }
}

}  // namespace
}  // namespace korvane::qt
