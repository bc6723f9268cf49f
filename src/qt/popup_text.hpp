// Popup text as the popups lay it out: word-wrapped, each line centred, from
// the top of its rectangle; when it does not fit, the last line that does
// ends in an ellipsis. Line breaks in the text start new lines.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace korvane::qt {

struct PopupTextLine {
  QString text;
  qreal top;
  qreal height;
};

std::vector<PopupTextLine> LayOutPopupText(const QString& text, const QFont& font, QSizeF area,
                                           QPaintDevice* device = nullptr);

// Draws with the painter's font and pen.
void DrawPopupText(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace korvane::qt
