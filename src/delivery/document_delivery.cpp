#include "delivery/document_delivery.hpp"

#include "output/file_output.hpp"
#include "output/formatter_binding.hpp"
#include "output/options_file.hpp"
#include "recognition/template_prefill.hpp"

namespace korvane {
namespace {

// What one delivery reads: a copy of the settings, the document and its
// kind, and the context.
class TabDelivery {
 public:
  TabDelivery(const DocumentRecord& document, std::int32_t kind, DeliveryContext& context)
      : document_(document), kind_(kind), context_(context), settings_(context.settings.Copy()) {}

  const tSettings& settings() const { return settings_; }

  std::u16string Prefill(std::u16string_view templateText) const {
    return FillTemplate(document_, templateText, kind_, settings_.cyrname, settings_.ucase);
  }

  std::u16string Format(std::u16string_view text) const {
    return RunFormatter(settings_, text, {document_.line1, document_.line2, document_.line3},
                        context_.desktop);
  }

  void Report(Delivery delivery) const {
    if (context_.onDelivery) context_.onDelivery(delivery);
  }

  // The rendered output of a tab into the tab's file.
  void ToFile(std::int32_t index, const Tab& tab, std::u16string output) const {
    ToFileText(output);
    const FileNameServices services{
        [this](std::u16string_view name) { return Format(Prefill(name)); },
        [this] {
          if (context_.writeFiles) WriteIndexFile(context_.workdir, context_.indices);
        }};
    std::filesystem::path path(
        BuildOutputFileName(tab.filename, context_.indices.savefileind, services));
    if (path.is_relative()) path = context_.workdir / path;
    if (context_.writeFiles)
      WriteOutputFile(path.u16string(), output, tab.savefilemode, context_.desktop);
    Report({index, "file", path.u16string(), std::move(output)});
  }

 private:
  const DocumentRecord& document_;
  std::int32_t kind_;
  DeliveryContext& context_;
  tSettings settings_;
};

}  // namespace

void DeliverActiveTab(const DocumentRecord& document, std::int32_t kind, DeliveryContext& context) {
  const TabDelivery delivery(document, kind, context);
  const tSettings& settings = delivery.settings();
  const std::int32_t index =
      settings.pendingtab() != -1 ? settings.pendingtab() : settings.tablist.activetab();
  const Tab tab = settings.tablist.Get(index);

  const std::u16string text = delivery.Prefill(tab.data);
  WriteOptionsFile(settings, text, FormatterFolder(), context.desktop);
  if (tab.savefile == kTypeIntoWindow || tab.savefile == kSaveToFile ||
      tab.savefile == kProduceTextOnly) {
    std::u16string output = delivery.Format(text);
    if (tab.savefile == kTypeIntoWindow) {
      context.keyPlayer.m_script = output;
      if (context.typeText) context.keyPlayer.Run();
      delivery.Report({index, "type", u"", std::move(output)});
    } else if (tab.savefile == kSaveToFile) {
      delivery.ToFile(index, tab, std::move(output));
    } else {
      delivery.Report({index, "text", u"", std::move(output)});
    }
  }
  context.settings.Update([](tSettings& s) { s.SetPendingTab(-1); });
}

void DeliverSaveAlwaysTabs(const DocumentRecord& document, std::int32_t kind,
                           DeliveryContext& context) {
  const TabDelivery delivery(document, kind, context);
  const TabList& tabs = delivery.settings().tablist;
  for (int i = 0; i < tabs.Count(); ++i) {
    const Tab tab = tabs.Get(i);
    if (tab.savefile != kSaveAlways) continue;
    delivery.ToFile(i, tab, delivery.Format(delivery.Prefill(tab.data)));
  }
}

}  // namespace korvane
