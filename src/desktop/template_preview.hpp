// The template editor's preview: a template rendered for a document as a
// delivery renders it, with a window of a chosen title in front, and what
// the key player would type into that window, its keys shown as marks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/data_edit_lists.hpp"
#include "lint/section_choice.hpp"
#include "recognition/document_record.hpp"

namespace korvane {

// A document to render a template for.
struct PreviewDocument {
  std::u16string name;  // as the editor lists it
  DocumentRecord document;
  std::int32_t kind = kKindNone;
};

// The document read last as the preview offers it; none before the first
// read.
std::optional<PreviewDocument> DocumentReadLast(const DocumentRecord& document, std::int32_t kind);

// One sample of each kind of document, for templates written before a
// document of that kind is on the desk.
const std::vector<PreviewDocument>& SampleDocuments();

// What a rendering gave, and what it would have shown the operator.
struct RenderedTemplate {
  std::u16string text;  // the formatter's text; empty without the component
  // Messages the rendering would have shown ("Tavlin: Error reading data").
  std::vector<std::u16string> messages;
  // Why the formatter could not be created; empty when it was.
  std::string failure;
  // Nothing was rendered: a delivery was running. Ask again later.
  bool busy = false;
};

// Renders a template through the program's own pass and the formatter.
class TemplateRenderer {
 public:
  virtual ~TemplateRenderer() = default;
  // `templateText` for the document, with a window titled `title` in front.
  virtual RenderedTemplate Render(const DocumentRecord& document, std::int32_t kind,
                                  std::u16string_view templateText,
                                  const std::u16string& title) = 0;
};

struct TemplatePreview {
  std::u16string documentName;
  std::u16string title;  // the window assumed in front
  // The formatter's window section chosen for the title (templates only).
  lint::SectionChoice section;
  RenderedTemplate rendering;
  // A template: what the key player types into a window of that title, keys
  // shown as marks (KeyScriptView). A file name: the name as a file
  // delivery builds it.
  std::u16string shown;
};

// The preview of `text` for one document and window title.
TemplatePreview BuildPreview(TemplateRenderer& renderer, DataEditMode mode,
                             std::u16string_view text, const PreviewDocument& document,
                             const std::u16string& title);

// Marks for keys in KeyScriptView.
inline constexpr std::u16string_view kTabMark = u"\u21E5";    // ⇥
inline constexpr std::u16string_view kEnterMark = u"\u21B5";  // ↵, then a line break

// The events a key script sends to a window titled `title`, as text:
// characters as themselves, Tab as kTabMark, Enter as kEnterMark and a line
// break, Space as a blank, other keys and the modifiers as their tokens
// ("{LEFT}", "{CTRL}", "{/CTRL}"), pauses as "{WAIT n}". Window sections
// meant for other windows send nothing, so they show nothing.
std::u16string KeyScriptView(std::u16string_view script, const std::u16string& title);

}  // namespace korvane
