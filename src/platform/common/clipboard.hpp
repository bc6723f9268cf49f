// The desktop clipboard: text put there stays there for every program to
// paste, also after the call that put it has returned and after the
// process that put it has ended, until another program puts something new.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content by `text`; false with the reason in
  // `error` when the clipboard could not be taken. On return the clipboard
  // holds the text: a program that reads it now gets it.
  virtual bool SetText(std::u16string_view text, std::string& error) = 0;
  // The clipboard's text; nullopt with the reason in `error` when it holds
  // none or cannot be read.
  virtual std::optional<std::u16string> Text(std::string& error) = 0;
};

// The platform's own clipboard; null with the reason in `error` when the
// desktop has none (no display).
std::unique_ptr<Clipboard> OpenClipboard(std::string& error);

// The program's clipboard for code that has no object of its own, such as a
// component library. The host exports it under a C name, so that libraries
// loaded at run time, which carry their own copy of this layer, reach the
// same one; null restores the platform's own.
void SetSystemClipboard(Clipboard* clipboard);

// Puts `text` on the program's clipboard, else on the platform's own; false
// with the reason in `error` when neither took it.
bool SetSystemClipboardText(std::u16string_view text, std::string& error);

}  // namespace korvane::platform
