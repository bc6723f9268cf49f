/*
 * Writes JSON values on one line with a space after each colon and comma, keeping object keys in
 * insertion order. Append walks objects and arrays itself and hands scalars to the library's
 * compact dump. So {"a":[1,2]} prints as {"a": [1, 2]}.
 */
#include "shell/cli/json_line.hpp"

namespace korvane::cli {
namespace {

void Append(std::string& out, const Json& value) {
  if (value.is_object()) {
    out += '{';
    const char* separator = "";
    for (const auto& [key, item] : value.items()) {
      out += separator;
      // Dumping the key as a JSON string escapes its quotes and control characters.
      out += Json(key).dump();
      out += ": ";
      Append(out, item);
      separator = ", ";
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    const char* separator = "";
    for (const Json& item : value) {
      out += separator;
      Append(out, item);
      separator = ", ";
    }
    out += ']';
  } else {
    // Text is valid UTF-8 here; replace rather than throw should it not be.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string ToJsonLine(const Json& value) {
  std::string out;
  Append(out, value);
  return out;
}

void PrintJsonLine(std::ostream& out, const Json& value) {
  // No flush here; callers flush when the line must go out at once.
  out << ToJsonLine(value) << '\n';
}

}  // namespace korvane::cli
