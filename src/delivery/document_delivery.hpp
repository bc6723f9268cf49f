// Delivering the current document: through the active tab (or the tab a
// hot key chose), typed, written to the tab's file, or rendered only; and
// through every "Save Always" tab to its file after each read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "config/index_file.hpp"
#include "config/settings.hpp"
#include "config/settings_record.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/desktop.hpp"
#include "recognition/document_record.hpp"

namespace korvane {

// A template rendered for a document: the program's own template pass,
// then the formatter component.
struct Rendering {
  std::u16string prefill;  // the template after the program's own pass
  std::u16string text;     // the formatter's text (empty without the component)
};

// Renders `templateText` for the document with the options of `settings`.
// The formatter is called once, and Options.ini written once for it.
Rendering RenderTemplate(const DocumentRecord& document, std::int32_t kind,
                         const tSettings& settings, std::u16string_view templateText,
                         platform::Desktop& desktop);

// One delivery made, for those who watch (the command line prints them).
struct Delivery {
  std::int32_t tab;
  std::string mode;  // "type", "file" or "text"
  std::u16string path;
  std::u16string text;  // the key script typed, or the file text written
  Rendering rendering;  // the tab's template as rendered for it
};

struct DeliveryContext {
  DeliveryContext(SettingsRecord& settingsRecord, platform::Desktop& desktopService,
                  KeyScriptPlayer& player, FileIndices& fileIndices,
                  std::filesystem::path programFolder)
      : settings(settingsRecord),
        desktop(desktopService),
        keyPlayer(player),
        indices(fileIndices),
        workdir(std::move(programFolder)) {}

  SettingsRecord& settings;
  platform::Desktop& desktop;
  KeyScriptPlayer& keyPlayer;
  FileIndices& indices;
  // The program folder: "CurrentInd.ini" lives there, and relative output
  // file names start there.
  std::filesystem::path workdir;
  // False for a dry run: names are built, but no file and no index is
  // written.
  bool writeFiles = true;
  // False: the key script is reported but not played.
  bool typeText = true;
  std::function<void(const Delivery&)> onDelivery;
};

// The index of the tab a delivery goes through: the tab a hot key chose
// (`pendingtab`), else the active tab. It may name no tab.
std::int32_t ChosenTabIndex(const tSettings& settings);

// Delivers through the chosen tab (an index that names no tab gives an empty
// typing tab); `pendingtab` is -1 again afterwards. Tabs that save always
// are left to the pass below.
void DeliverActiveTab(const DocumentRecord& document, std::int32_t kind, DeliveryContext& context);

// Every tab whose `savefile` is 2, in list order, writes its file.
void DeliverSaveAlwaysTabs(const DocumentRecord& document, std::int32_t kind,
                           DeliveryContext& context);

}  // namespace korvane
