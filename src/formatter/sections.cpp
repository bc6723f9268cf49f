#include "formatter/sections.hpp"

#include "formatter/formatter_desktop.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

// Removes every occurrence of `marker`; true when there was one.
bool TakeMarker(std::u16string& key, std::u16string_view marker) {
  return platform::ReplaceAll(key, marker, u"") > 0;
}

Section MakeSection(std::u16string key, std::u16string_view body, const FormatterState& state) {
  Section section;
  section.nameScript = state.nameScript;
  section.nameCase = state.nameCase;
  section.ansi = state.ansi;
  if (!key.empty()) {
    if (TakeMarker(key, u"(UCASE)")) section.nameCase = 0;
    if (TakeMarker(key, u"(FCASE)")) section.nameCase = 1;
    if (TakeMarker(key, u"(LCASE)")) section.nameCase = 2;
    if (TakeMarker(key, u"(UNIC)")) section.ansi = false;
    if (TakeMarker(key, u"(ANSI)")) section.ansi = true;
  }
  section.key = platform::TrimBlanks(key);

  const size_t card = body.find(u"<MSR>");
  if (card != std::u16string_view::npos) {
    section.cardPart = body.substr(card + 5);
    body = body.substr(0, card);
  }
  const size_t vehicle = body.find(u"<CAR>");
  if (vehicle != std::u16string_view::npos) {
    section.vehiclePart = body.substr(vehicle + 5);
    body = body.substr(0, vehicle);
  }
  section.body = body;
  return section;
}

}  // namespace

void ParseSections(std::u16string_view templateText, FormatterState& state) {
  std::u16string t = platform::TrimBlanks(templateText);
  platform::ReplaceAll(t, u"\r\n", u"");
  state.sections.assign(1, Section{});

  while (!t.empty()) {
    std::u16string key;
    std::u16string body;
    const size_t keyEnd = t.find(u"#>");
    if (keyEnd == std::u16string::npos) {
      body = std::move(t);
      t.clear();
    } else {
      const size_t keyStart = t.find(u"<#");
      if (keyStart == std::u16string::npos || keyStart > keyEnd) {
        ShowFormatterMessage(u"Error reading data");
        return;
      }
      key = t.substr(keyStart + 2, keyEnd - keyStart - 2);
      const size_t next = t.find(u"<#", keyEnd + 2);
      body = t.substr(keyEnd + 2,
                      next == std::u16string::npos ? std::u16string::npos : next - keyEnd - 2);
      t = next == std::u16string::npos ? std::u16string() : t.substr(next);
    }
    if (key == u"ALL") key.clear();
    const bool isDefault = key.empty();
    Section section = MakeSection(std::move(key), body, state);
    if (isDefault) {
      state.sections[0] = std::move(section);
    } else {
      state.sections.push_back(std::move(section));
    }
  }
}

void SelectSection(const std::vector<std::u16string>& titles, FormatterState& state) {
  state.sectionIndex = 0;
  if (state.sections.size() < 2) return;
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  for (const std::u16string& title : titles) {
    // Titles are read as ANSI text of at most 255 characters.
    const std::u16string text =
        platform::TrimBlanks(codePage.Decode(codePage.Encode(title)).substr(0, 255));
    if (text.empty()) continue;
    for (size_t i = 1; i < state.sections.size(); ++i) {
      if (text.find(state.sections[i].key) != std::u16string::npos) {
        state.sectionIndex = i;
        return;
      }
    }
  }
}

void SelectSection(FormatterState& state) {
  SelectSection(platform::ForegroundWindowTitles(), state);
}

}  // namespace korvane::formatter
