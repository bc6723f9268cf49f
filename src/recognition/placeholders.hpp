// The placeholders a template may hold and the marks that divide it.
#pragma once

#include <span>
#include <string_view>

namespace korvane {

// Text before the car mark is the main information, text between the car
// and card marks the car information, text after the card mark the
// magnetic-stripe card information.
inline constexpr std::u16string_view kCarMark = u"<CAR>";
inline constexpr std::u16string_view kCardMark = u"<MSR>";
// The running file index in file-name templates.
inline constexpr std::u16string_view kFileIndexPlaceholder = u"<FILE_IND>";

struct PlaceholderEntry {
  std::u16string_view name;
  std::u16string_view description;
  std::u16string_view insertedText;
};

// The vocabulary the template editor offers, in its order.
std::span<const PlaceholderEntry> PlaceholderVocabulary();

}  // namespace korvane
