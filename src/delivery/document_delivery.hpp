// Delivering the current document: through the active tab (or the tab a
// hot key chose), typed, written to the tab's file, or rendered only; and
// through every "Save Always" tab to its file after each read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "config/index_file.hpp"
#include "config/settings_record.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/desktop.hpp"
#include "recognition/document_record.hpp"

namespace korvane {

// One delivery made, for those who watch (the command line prints them).
struct Delivery {
  std::int32_t tab;
  std::string mode;  // "type", "file" or "text"
  std::u16string path;
  std::u16string text;  // the key script typed, or the file text written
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

// The tab named by `pendingtab`, else the active tab; `pendingtab` is -1
// again afterwards. Tabs that save always are left to the pass below.
void DeliverActiveTab(const DocumentRecord& document, std::int32_t kind, DeliveryContext& context);

// Every tab whose `savefile` is 2, in list order, writes its file.
void DeliverSaveAlwaysTabs(const DocumentRecord& document, std::int32_t kind,
                           DeliveryContext& context);

}  // namespace korvane
