// Command-line arguments of one command: flags, options with a value, and
// positional arguments.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvane::cli {

struct Arguments {
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
  std::vector<std::string> positionals;

  bool Has(const std::string& flag) const { return flags.contains(flag); }
  std::string Value(const std::string& option, const std::string& fallback = "") const;
};

// nullopt for an unknown option or an option without its value.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                        const std::set<std::string>& flagNames,
                                        const std::set<std::string>& valueNames);

// A decimal integer in [minimum, maximum], or nullopt.
std::optional<long> ParseInteger(const std::string& text, long minimum, long maximum);

}  // namespace korvane::cli
