// Filling one placeholder of a template, in its plain form ("<FAM>") and in
// its mapping form ("<FAM M=Mr,D=Dr>", which becomes the texts of the pairs
// whose key equals the value, compared in upper case).
#pragma once

#include <string>
#include <string_view>

namespace korvane {

void ReplacePlaceholder(std::u16string& text, std::u16string_view placeholder,
                        std::u16string_view value);

}  // namespace korvane
