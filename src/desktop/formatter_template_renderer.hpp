// The preview's renderer in the program: the template through the program's
// own pass, Options.ini and the formatter component, exactly as a delivery
// renders it, with the window in front named by the preview.
#pragma once

#include <functional>

#include "config/settings_record.hpp"
#include "desktop/template_preview.hpp"

namespace korvane {

class FormatterTemplateRenderer final : public TemplateRenderer {
 public:
  // Runs one rendering unless a delivery is running, and tells whether it
  // ran: both write the options file, and the window in front is named for
  // the whole program while a preview renders.
  using Exclusive = std::function<bool(const std::function<void()>& render)>;

  // The options (names, letter case, character set) come from `settings`
  // at each rendering.
  FormatterTemplateRenderer(SettingsRecord& settings, Exclusive exclusive)
      : settings_(settings), exclusive_(std::move(exclusive)) {}

  // Messages are collected for the preview instead of shown. Busy when a
  // delivery was running.
  RenderedTemplate Render(const DocumentRecord& document, std::int32_t kind,
                          std::u16string_view templateText, const std::u16string& title) override;

 private:
  SettingsRecord& settings_;
  Exclusive exclusive_;
};

}  // namespace korvane
