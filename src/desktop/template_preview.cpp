/*
 * Builds the template editor's preview. The document is either the last one read or a built-in
 * sample recognized from a reader message, and it is rendered through a TemplateRenderer. The
 * result is shown either as a file name, built the way a file delivery builds it, or as the
 * keystrokes a KeyScriptPlayer would send. KeyScriptView plays the script into a recording
 * keyboard in front of a fixed window, then turns the recorded events back into readable text.
 */
#include "desktop/template_preview.hpp"

#include <string>
#include <type_traits>
#include <variant>

#include "output/file_output.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "recognition/message_recognition.hpp"

namespace korvane {
namespace {

// RecognizeMessage reports the kind through its out-parameter, so `kind` starts as kKindNone
// before the call.
PreviewDocument Sample(std::u16string name, std::u16string_view message) {
  std::int32_t kind = kKindNone;
  RecognizedMessage recognized = RecognizeMessage(message, kind);
  return {std::move(name), std::move(recognized.document), kind};
}

}  // namespace

std::optional<PreviewDocument> DocumentReadLast(const DocumentRecord& document, std::int32_t kind) {
  // An empty first line counts as no document read yet, so the editor offers no entry for it.
  if (document.line1.empty()) return std::nullopt;
  return PreviewDocument{u"Document read last", document, kind};
}

// The vector is a function-local static, so the samples are recognized once, on the first call,
// and shared by every later one.
const std::vector<PreviewDocument>& SampleDocuments() {
  // The documents of the sample reader messages that come with the
  // program.
  static const std::vector<PreviewDocument> samples{
      Sample(u"Sample passport",
             u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\r"
             u"L898902C36UTO7408122F1204159ZE184226B<<<<<10"),
      Sample(u"Sample identity card",
             u"IDBEL000590240<6013<<<<<<<<<<<\r"
             u"8512017F1311048BEL851201002007\r"
             u"REINARTZ<<ULRIKE<KATIA<E<<<<<<"),
      Sample(u"Sample Bulgarian identity card",
             u"IDBGRAA12345678<<<<<<<<<<<<<<<\r"
             u"8503150M2912316BGR8503151234<2\r"
             u"IVANOV<<GEORGI<PETROV<<<<<<<<<"),
      Sample(u"Sample vehicle registration",
             u"MEBGR12345678900<CA1234AB5<<<<\r"
             u"WVWZZZ1JZXW0000018503151234<<<\r"
             u"IVANOV<<GEORGI<PETROV<<<<<<<<<"),
      Sample(u"Sample magnetic-stripe card",
             u"%B4111111111111111^DOE/JOHN ^2512101000000000000000?"),
  };
  return samples;
}

TemplatePreview BuildPreview(TemplateRenderer& renderer, DataEditMode mode,
                             std::u16string_view text, const PreviewDocument& document,
                             const std::u16string& title) {
  TemplatePreview preview;
  preview.documentName = document.name;
  preview.title = title;
  if (mode == DataEditMode::kFileName) {
    // As a file delivery builds the name, from the index 0; the index is
    // not the editor's to advance.
    std::int32_t index = 0;
    // The name callback renders the name template and keeps that rendering, so a file-name preview
    // also carries the renderer's messages and failure; the second service does nothing.
    const FileNameServices services{[&](std::u16string_view name) {
                                      preview.rendering = renderer.Render(
                                          document.document, document.kind, name, title);
                                      return preview.rendering.text;
                                    },
                                    [] {}};
    preview.shown = BuildOutputFileName(text, index, services);
    return preview;
  }
  // Only templates get a section; a file-name preview keeps a default-constructed SectionChoice.
  preview.section = lint::ChooseSection(text, {title});
  preview.rendering = renderer.Render(document.document, document.kind, text, title);
  preview.shown = KeyScriptView(preview.rendering.text, title);
  return preview;
}

std::u16string KeyScriptView(std::u16string_view script, const std::u16string& title) {
  platform::RecordingKeyboard keyboard;
  platform::FixedForegroundWindow window(title);
  KeyScriptPlayer player(keyboard, window);
  // No hold time: every pause left is one the script asks for.
  player.m_keyDelay = 0;
  player.m_script = std::u16string(script);
  player.Run();

  std::u16string shown;
  // Each event is a variant, and the visitor picks a branch by its type at compile time; any type
  // not named falls to the last branch as a pause.
  for (const platform::RecordedEvent& event : keyboard.events) {
    std::visit(
        [&shown](const auto& e) {
          using Event = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<Event, platform::UnicodeEvent>) {
            // Key-ups are skipped, so each unit appears once.
            if (!e.up) shown += e.unit;
          } else if constexpr (std::is_same_v<Event, platform::KeyEvent>) {
            if (!e.up && e.vk == platform::vk::kTab) {
              shown += kTabMark;
            } else if (!e.up && e.vk == platform::vk::kReturn) {
              shown += kEnterMark;
              shown += u'\n';
            } else if (!e.up && e.vk == platform::vk::kSpace) {
              shown += u' ';
            } else {
              // Everything else becomes a token, including the key-ups of Tab, Enter and Space: a
              // Tab press and release shows as ⇥ followed by the Tab's up token.
              shown += KeyEventToken(e.vk, e.extended, e.up);
            }
          } else if constexpr (std::is_same_v<Event, platform::WinKeyEvent>) {
            shown += e.up ? u"{/WIN_KEY}" : u"{WIN_KEY}";
          } else if (e.milliseconds > 0) {
            const std::string digits = std::to_string(e.milliseconds);
            shown += u"{WAIT " + std::u16string(digits.begin(), digits.end()) + u"}";
          }
        },
        event);
  }
  return shown;
}

}  // namespace korvane
