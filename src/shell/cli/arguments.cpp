/*
 * Splits one command's argument list into flags, option values and positionals, and reads bounded
 * decimal integers. Callers name the accepted flags and valued options beforehand.
 */
#include "shell/cli/arguments.hpp"

#include <charconv>

namespace korvane::cli {

std::string Arguments::Value(const std::string& option, const std::string& fallback) const {
  const auto hit = values.find(option);
  return hit == values.end() ? fallback : hit->second;
}

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                        const std::set<std::string>& flagNames,
                                        const std::set<std::string>& valueNames) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (flagNames.contains(arg)) {
      parsed.flags.insert(arg);
    } else if (valueNames.contains(arg)) {
      if (i + 1 >= args.size()) return std::nullopt;
      // The next argument is taken as it is, even when it starts with "-", and a repeated option
      // keeps its last value.
      parsed.values[arg] = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return std::nullopt;  // "-" alone names standard input
    } else {
      parsed.positionals.push_back(arg);
    }
  }
  return parsed;
}

std::optional<long> ParseInteger(const std::string& text, long minimum, long maximum) {
  long value = 0;
  // from_chars refuses a leading '+' or blank, and `end` must reach the text's end, so "12a" and
  // an empty text both give nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
      value > maximum) {
    return std::nullopt;
  }
  return value;
}

}  // namespace korvane::cli
