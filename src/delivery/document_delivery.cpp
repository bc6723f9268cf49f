/*
 * Renders a tab's template for the current document and delivers the result by typing it, writing
 * it to a file, or reporting it only. Each public entry point builds one TabDelivery, which copies
 * the settings once, so every tab in a pass renders with the same options even if the shared
 * record changes meanwhile. Render goes through RenderTemplate, ToFile builds the file name and
 * writes the file, and Report passes each result to the context's watcher. DeliverActiveTab
 * handles the chosen tab; DeliverSaveAlwaysTabs then handles every "Save Always" tab.
 */
#include "delivery/document_delivery.hpp"

#include "output/file_output.hpp"
#include "output/formatter_binding.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"
#include "recognition/template_prefill.hpp"

namespace korvane {
namespace {

// What one delivery reads: a copy of the settings, the document and its
// kind, and the context.
class TabDelivery {
 public:
  // The context and the document are held by reference, so a TabDelivery must not outlive the call
  // that builds it. Settings are copied here, once per delivery.
  TabDelivery(const DocumentRecord& document, std::int32_t kind, DeliveryContext& context)
      : document_(document), kind_(kind), context_(context), settings_(context.settings.Copy()) {}

  const tSettings& settings() const { return settings_; }

  Rendering Render(std::u16string_view templateText) const {
    return RenderTemplate(document_, kind_, settings_, templateText, context_.desktop);
  }

  // Does nothing when no watcher is set. `written` stays false for typed and text-only results,
  // since neither writes a file.
  void Report(std::int32_t index, std::string mode, std::u16string path, std::u16string text,
              Rendering rendering, bool written = false) const {
    if (context_.onDelivery) {
      context_.onDelivery({index, std::move(mode), std::move(path), std::move(text),
                           std::move(rendering), written});
    }
  }

  // The rendered tab into the tab's file.
  void ToFile(std::int32_t index, const Tab& tab, Rendering rendering) const {
    // This is a copy, so `rendering.text` keeps the formatter's text while the file text is
    // converted for writing.
    std::u16string output = rendering.text;
    ToFileText(output);
    // The first service renders a file name as a template for this same document. The second saves
    // the indices, but only when files are written, so a dry run keeps them in memory.
    const FileNameServices services{[this](std::u16string_view name) { return Render(name).text; },
                                    [this] {
                                      if (context_.writeFiles)
                                        context_.indexSaver.Save(context_.workdir, context_.indices,
                                                                 context_.desktop);
                                    }};
    // Built once: the name reported is the name the file system is given.
    const std::filesystem::path path =
        OutputFilePath(BuildOutputFileName(tab.filename, context_.indices.savefileind, services),
                       context_.workdir);
    // Always false in a dry run; otherwise this is WriteOutputFile's result.
    const bool written =
        context_.writeFiles && WriteOutputFile(path, output, tab.savefilemode, context_.desktop,
                                               UsesFileIndex(tab.filename));
    Report(index, "file", platform::Utf8ToUtf16(platform::Utf8OfPath(path)), std::move(output),
           std::move(rendering), written);
  }

 private:
  const DocumentRecord& document_;
  std::int32_t kind_;
  DeliveryContext& context_;
  tSettings settings_;
};

}  // namespace

// Runs two passes in order: the program's own template fill, then the formatter over that fill
// with the document's three lines.
Rendering RenderTemplate(const DocumentRecord& document, std::int32_t kind,
                         const tSettings& settings, std::u16string_view templateText,
                         platform::Desktop& desktop) {
  Rendering rendering;
  rendering.prefill = FillTemplate(document, templateText, kind, settings.cyrname, settings.ucase);
  rendering.text = RunFormatter(settings, rendering.prefill,
                                {document.line1, document.line2, document.line3}, desktop);
  return rendering;
}

// A pending tab of -1 means none was chosen. For example, pendingtab 3 gives 3, while pendingtab
// -1 with active tab 1 gives 1.
std::int32_t ChosenTabIndex(const tSettings& settings) {
  return settings.pendingtab() != -1 ? settings.pendingtab() : settings.tablist.activetab();
}

void DeliverActiveTab(const DocumentRecord& document, std::int32_t kind, DeliveryContext& context) {
  const TabDelivery delivery(document, kind, context);
  const std::int32_t index = ChosenTabIndex(delivery.settings());
  const Tab tab = delivery.settings().tablist.Get(index);
  // Options.ini is written by the formatter call alone: a tab that saves
  // always (or does nothing) renders nothing here and needs none.
  if (tab.savefile == kTypeIntoWindow || tab.savefile == kSaveToFile ||
      tab.savefile == kProduceTextOnly) {
    // Rendered once and shared by all three modes, so the formatter runs only once per delivery.
    Rendering rendering = delivery.Render(tab.data);
    if (tab.savefile == kTypeIntoWindow) {
      // The script is stored even when typing is off, so the player still holds the last script.
      context.keyPlayer.m_script = rendering.text;
      if (context.typeText) context.keyPlayer.Run();
      delivery.Report(index, "type", u"", rendering.text, rendering);
    } else if (tab.savefile == kSaveToFile) {
      delivery.ToFile(index, tab, std::move(rendering));
    } else {
      delivery.Report(index, "text", u"", rendering.text, rendering);
    }
  }
  // Runs whether or not anything was rendered, so a hot key's choice lasts for one delivery only.
  // It changes the shared record, not this delivery's copy.
  context.settings.Update([](tSettings& s) { s.SetPendingTab(-1); });
}

void DeliverSaveAlwaysTabs(const DocumentRecord& document, std::int32_t kind,
                           DeliveryContext& context) {
  const TabDelivery delivery(document, kind, context);
  const TabList& tabs = delivery.settings().tablist;
  for (int i = 0; i < tabs.Count(); ++i) {
    const Tab tab = tabs.Get(i);
    if (tab.savefile != kSaveAlways) continue;
    // Each tab renders its own template; a failure to write one file does not stop the loop.
    delivery.ToFile(i, tab, delivery.Render(tab.data));
  }
}

}  // namespace korvane
