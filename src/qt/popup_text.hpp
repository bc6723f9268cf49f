// Popup text as the popups lay it out: word-wrapped, each line centred, from
// the top of its rectangle; when it does not fit, the last line that does
// ends in an ellipsis.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace korvane::qt {

void DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace korvane::qt
