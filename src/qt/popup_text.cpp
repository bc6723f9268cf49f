/*
 * Breaks popup text into centred lines that fit a rectangle, and draws them. LayOutPopupText
 * measures the lines with QTextLayout, and DrawPopupText paints each returned line at its own top
 * offset. Every style of line break first becomes a Unicode line separator, so the layout starts a
 * new line at each one.
 */
#include "qt/popup_text.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace korvane::qt {

std::vector<PopupTextLine> LayOutPopupText(const QString& text, const QFont& font, QSizeF area,
                                           QPaintDevice* device) {
  QString laidOut = text;
  // CRLF is replaced first; replacing the LF on its own first would leave the CR as a second break
  // and an empty line.
  laidOut.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  laidOut.replace(QLatin1Char('\r'), QChar::LineSeparator);

  QTextLayout layout(laidOut, font, device);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  std::vector<PopupTextLine> lines;
  bool cut = false;
  qreal y = 0;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(area.width());
    // A line that would pass the bottom of the area ends the layout, so later lines are never
    // created; `cut` records that text was lost.
    if (y + line.height() > area.height()) {
      cut = true;
      break;
    }
    QString part = laidOut.mid(line.textStart(), line.textLength());
    // The separator that ended this line falls inside its text range, so it is removed before
    // drawing.
    part.remove(QChar::LineSeparator);
    lines.push_back({part.trimmed(), y, line.height()});
    y += line.height();
  }
  layout.endLayout();

  // When not even the first line fits, `lines` stays empty and nothing is drawn.
  if (cut && !lines.empty()) {
    // The last line that fits takes the rest of the text, cut short.
    const QTextLine last = layout.lineAt(static_cast<int>(lines.size()) - 1);
    // The rest runs from the start of the last kept line to the end of the whole text, with breaks
    // turned into spaces. For example, with three lines kept, the third shows its own words and
    // then what follows, up to an ellipsis.
    QString rest = laidOut.mid(last.textStart());
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    const QFontMetricsF metrics(font, device);
    lines.back().text = metrics.elidedText(rest, Qt::ElideRight, area.width());
  }
  return lines;
}

void DrawPopupText(QPainter& painter, const QRect& rect, const QString& text) {
  for (const PopupTextLine& line :
       LayOutPopupText(text, painter.font(), rect.size(), painter.device())) {
    const QRectF at(rect.left(), rect.top() + line.top, rect.width(), line.height);
    // TextSingleLine keeps drawText from wrapping text that is already broken into lines.
    painter.drawText(at, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line.text);
  }
}

}  // namespace korvane::qt
