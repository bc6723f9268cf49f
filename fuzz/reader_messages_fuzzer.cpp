// The reader's byte stream, cut into chunks as the port hands them over,
// framed into messages and each processed as the reading object processes
// it: cleaned, split into lines, classified, the zone checked and the
// statuses worked out; then the template pre-fill of the document.
//
// Input: one byte for the chunk size, then the stream.
//
// The delivery goes through a tab that neither types nor writes: rendering
// needs the formatter component, which the formatter fuzzer covers on its
// own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "delivery/read_statuses.hpp"
#include "delivery/serial_read.hpp"
#include "device/message_framing.hpp"
#include "device/status_code.hpp"
#include "fuzz_input.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "recognition/template_prefill.hpp"

namespace {

using namespace korvane;

// A tab kind no delivery acts on: the read is checked and reported only.
constexpr std::int32_t kTabThatDoesNothing = 4;

constexpr char16_t kTemplate[] =
    u"<FAM> <NAME1> <NAME2>{TAB}<DATEB dd.mm.yyyy>{TAB}<SEX M=Mr,F=Mrs>{TAB}<NAT>{TAB}"
    u"<NDOC>{TAB}<DATEE>{TAB}<PIN>{ENTER}<CAR><VERREG> <VERNUM> <FAM><MSR><FAM>, <NAME1>";

class Owner final : public SerialReadOwner {
 public:
  Owner() {
    tSettings settings;
    settings.tablist.Add();
    Tab tab;
    tab.data = kTemplate;
    tab.savefile = kTabThatDoesNothing;
    settings.tablist.Set(0, tab);
    settings.tablist.SetActiveTab(0);
    settings_.Store(settings);
  }
  // A read shows "Ready", "Read OK" or "Reading error!", nothing else.
  void PushStatus(std::int32_t code, std::int32_t) override {
    if (code != kStatusReady && code != kStatusReadOk && code != kStatusReadingError) std::abort();
  }
  SettingsRecord& Settings() override { return settings_; }
  platform::Desktop& Desktop() override { return desktop_; }
  std::filesystem::path Workdir() override { return "/nonexistent-korvane-fuzz"; }

 private:
  SettingsRecord settings_;
  fuzz::SilentDesktop desktop_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunkSize = 1 + data[0] % 128;
  const std::string_view stream = fuzz::Bytes(data + 1, size - 1);

  static Owner owner;
  platform::RecordingKeyboard keyboard;
  platform::FixedForegroundWindow window(u"Notepad");
  Serial_read reader(keyboard, window);
  // Typing is on: only the tab, which neither types nor writes, keeps the
  // keyboard untouched.
  reader.m_typeText = true;
  reader.SetMainWnd(&owner);
  reader.m_onDocument = [](const RecognizedMessage& recognized, std::int32_t) {
    if (recognized.defects < 0) std::abort();
  };

  MessageBuffer pending;
  for (size_t at = 0; at < stream.size(); at += chunkSize) {
    FrameChunk(stream.substr(at, chunkSize), pending, [&](std::u16string_view message) {
      reader.ProcessMessage(message);
      for (std::int32_t ucase = 0; ucase <= 1; ++ucase) {
        for (std::int32_t cyrname = 0; cyrname <= 2; ++cyrname)
          FillTemplate(reader.m_document, kTemplate, reader.m_docKind, cyrname, ucase);
      }
    });
  }
  // Whatever the stream, no delivery may have reached the keyboard.
  if (!keyboard.events.empty()) std::abort();
  return 0;
}
