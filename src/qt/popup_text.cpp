#include "qt/popup_text.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace korvane::qt {

void DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text) {
  QString laidOut = text;
  laidOut.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  laidOut.replace(QLatin1Char('\r'), QChar::LineSeparator);

  QTextLayout layout(laidOut, painter.font(), painter.device());
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const QFontMetricsF metrics(painter.font(), painter.device());
  const qreal width = rect.width();
  qreal y = 0;
  int shown = 0;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    if (y + line.height() > rect.height()) break;
    y += line.height();
    ++shown;
  }
  layout.endLayout();

  const bool cut = shown < layout.lineCount();
  for (int i = 0; i < shown; ++i) {
    const QTextLine line = layout.lineAt(i);
    if (cut && i == shown - 1) {
      QString rest = laidOut.mid(line.textStart());
      rest.replace(QChar::LineSeparator, QLatin1Char(' '));
      const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
      const QRectF lineRect(rect.left(), rect.top() + line.y(), width, line.height());
      painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop, elided);
    } else {
      line.draw(&painter, rect.topLeft());
    }
  }
}

}  // namespace korvane::qt
