/*
 * Converts a template's CR LF text and a widget's LF text into each other, and maps caret
 * positions across.
 */
#include "qt/line_breaks.hpp"

#include <algorithm>

namespace korvane::qt {

QString TextToWidget(const std::u16string& text) {
  QString shown = QString::fromStdU16String(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

std::u16string TextFromWidget(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text.toStdU16String();
}

// Each LF before the position stands for a CR LF pair, so one is added per break: in "ab\ncd",
// position 4 gives 4 + 1 = 5, the 'd' of "ab\r\ncd".
size_t TextOffset(const QString& shown, int position) {
  const int end = std::clamp(position, 0, static_cast<int>(shown.size()));
  const auto breaks = static_cast<size_t>(std::count(shown.begin(), shown.begin() + end, u'\n'));
  return static_cast<size_t>(end) + breaks;
}

int WidgetPosition(const std::u16string& text, size_t offset) {
  const size_t end = std::min(offset, text.size());
  int position = 0;
  // Counts the characters before offset, skipping each CR that starts a pair: in "ab\r\ncd",
  // offset 3 gives 2 and offset 5 gives 4.
  for (size_t i = 0; i < end; ++i) {
    // The CR of a CR LF pair is not in the widget.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    ++position;
  }
  return position;
}

}  // namespace korvane::qt
