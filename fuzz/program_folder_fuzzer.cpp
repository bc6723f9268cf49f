// A program folder's two files as the program reads them at start:
// "Settings.dat" and "CurrentInd.ini", in whatever encoding and state they
// are found. Whatever was read must survive being written and read again.
//
// Input: one byte choosing the file (even: Settings.dat, odd:
// CurrentInd.ini), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/index_file.hpp"
#include "config/settings_file.hpp"
#include "fuzz_input.hpp"

namespace {

using namespace korvane;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

void FuzzSettings(std::string_view bytes) {
  const std::filesystem::path path = fuzz::ScratchFolder() / kSettingsFileName;
  WriteFile(path, bytes);
  SaveSettings file;
  file.SetPath(path);
  LoadReport report;
  file.Read(&report);
  if (!report.found) std::abort();
  // The text the writer makes of a record reads back as that record, with
  // nothing ignored; only the name of a hot key without a key becomes
  // "None" on the way, as the writer saves it.
  tSettings expected = file.GetSettings();
  expected.scanhotkey.TextForSaving();
  for (int i = 0; i < expected.tablist.Count(); ++i) {
    Tab tab = expected.tablist.Get(i);
    tab.hotkey.TextForSaving();
    expected.tablist.Set(i, tab);
  }
  std::vector<std::string> ignored;
  const tSettings again = ParseSettingsText(SettingsText(file.GetSettings()), &ignored);
  if (!(again == expected) || !ignored.empty()) std::abort();
}

void FuzzIndices(std::string_view bytes) {
  WriteFile(fuzz::ScratchFolder() / kIndexFileName, bytes);
  LoadReport report;
  const FileIndices indices = ReadIndexFile(fuzz::ScratchFolder(), &report);
  if (!report.found) std::abort();
  if (!WriteIndexFile(fuzz::ScratchFolder(), indices)) std::abort();
  LoadReport again;
  if (!(ReadIndexFile(fuzz::ScratchFolder(), &again) == indices) || !again.ignored.empty())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    FuzzSettings(bytes);
  } else {
    FuzzIndices(bytes);
  }
  return 0;
}
