#include "platform/common/program_arguments.hpp"

namespace korvane::platform {

// The arguments are the bytes the caller passed, UTF-8 in every locale we
// support; file names that are not valid UTF-8 still reach their files.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace korvane::platform
