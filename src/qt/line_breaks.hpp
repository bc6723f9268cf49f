// Templates keep CR LF line breaks; a text widget holds LF alone. These
// convert the text and the positions in it between the two.
#pragma once

#include <QString>
#include <string>

namespace korvane::qt {

QString TextToWidget(const std::u16string& text);
// Every line break becomes CR LF.
std::u16string TextFromWidget(const QString& shown);

// A position in the widget's text as a position in TextFromWidget's text.
size_t TextOffset(const QString& shown, int position);
// A position in `text` (CR LF line breaks) as a position in the widget;
// a position between CR and LF is the start of that line break.
int WidgetPosition(const std::u16string& text, size_t offset);

}  // namespace korvane::qt
