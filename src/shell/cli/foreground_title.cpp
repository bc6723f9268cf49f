/*
 * Adds the --title option and turns its value into the window-in-front service: a fixed window
 * with that title when given, otherwise the desktop's own.
 */
#include "shell/cli/foreground_title.hpp"

#include "platform/common/text.hpp"

namespace korvane::cli {

// The option writes into the caller's optional, which must live until the command runs.
void AddTitleOption(CLI::App& command, std::optional<std::string>& title) {
  command
      .add_option("--title", title,
                  "the title of the window in front, for window and template sections")
      ->type_name("TEXT");
}

std::unique_ptr<platform::ForegroundWindow> WindowInFront(const std::optional<std::string>& title) {
  if (title)
    return std::make_unique<platform::FixedForegroundWindow>(platform::Utf8ToUtf16(*title));
  return platform::OpenForegroundWindow();
}

}  // namespace korvane::cli
