// JSON Lines output of the command line: one object per line, spaced as
// {"key": value, "list": [1, 2]} for people who read it too.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace korvane::cli {

using Json = nlohmann::ordered_json;

std::string ToJsonLine(const Json& value);
void PrintJsonLine(std::ostream& out, const Json& value);

}  // namespace korvane::cli
