/*
 * Renders a template for the preview inside the exclusive guard. During the rendering, a
 * foreground window named by the preview and a desktop that collects messages are installed as the
 * system's, and both are restored afterwards. A failed load of the formatter component is recorded
 * as the failure, but the rendering still runs, so the preview gets both the failure and whatever
 * text came out.
 */
#include "desktop/formatter_template_renderer.hpp"

#include "delivery/document_delivery.hpp"
#include "output/formatter_binding.hpp"
#include "platform/common/component_registry.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/system_message.hpp"

namespace korvane {
namespace {

// Keeps the messages of a rendering as "caption: text".
class CollectingDesktop final : public platform::Desktop {
 public:
  explicit CollectingDesktop(std::vector<std::u16string>& messages) : messages_(messages) {}
  void ShowMessage(std::u16string_view text, std::u16string_view caption,
                   platform::MessageIcon) override {
    // The message icon is dropped, and each message is kept in arrival order.
    messages_.push_back(std::u16string(caption) + u": " + std::u16string(text));
  }

 private:
  std::vector<std::u16string>& messages_;
};

// The component's window in front and message boxes, for one rendering.
class RenderingSurroundings {
 public:
  RenderingSurroundings(platform::ForegroundWindow& window, platform::Desktop& desktop)
      : previousWindow_(platform::SystemForegroundWindow()),
        previousDesktop_(platform::SystemDesktop()) {
    // The previous window and desktop are saved in the initialiser before being replaced here. The
    // destructor puts them back in reverse order.
    platform::SetSystemForegroundWindow(&window);
    platform::SetSystemDesktop(&desktop);
  }
  ~RenderingSurroundings() {
    platform::SetSystemDesktop(previousDesktop_);
    platform::SetSystemForegroundWindow(previousWindow_);
  }
  // Copying is deleted so the saved window and desktop are restored exactly once.
  RenderingSurroundings(const RenderingSurroundings&) = delete;
  RenderingSurroundings& operator=(const RenderingSurroundings&) = delete;

 private:
  platform::ForegroundWindow* previousWindow_;
  platform::Desktop* previousDesktop_;
};

}  // namespace

RenderedTemplate FormatterTemplateRenderer::Render(const DocumentRecord& document,
                                                   std::int32_t kind,
                                                   std::u16string_view templateText,
                                                   const std::u16string& title) {
  RenderedTemplate rendered;
  // A snapshot is taken once, so a settings change made during the rendering does not mix into it.
  const tSettings settings = settings_.Copy();
  // When the guard refuses because a delivery is running, the lambda never runs, and text,
  // messages and failure stay as default-constructed.
  rendered.busy = !exclusive_([&] {
    platform::FixedForegroundWindow window(title);
    CollectingDesktop desktop(rendered.messages);
    // Declared after the window and the desktop, so it is destroyed first. The system therefore
    // never points at either object once it is gone.
    const RenderingSurroundings surroundings(window, desktop);
    // The rendering says nothing of a missing component: ask first.
    platform::ComponentClass component;
    std::string why;
    if (const platform::HRESULT loaded =
            platform::ComponentClass::Load(kFormatterProgId, component, &why);
        platform::Failed(loaded)) {
      // The loader's own reason is preferred; the result code is described only when no reason was
      // given.
      rendered.failure = why.empty() ? platform::DescribeResult(loaded) : why;
    }
    rendered.text = RenderTemplate(document, kind, settings, templateText, desktop).text;
  });
  return rendered;
}

}  // namespace korvane
