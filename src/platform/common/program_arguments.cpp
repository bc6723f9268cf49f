/*
 * Copies the UTF-8 arguments and points a null-ended char* array into them; values_ must never be
 * resized afterwards.
 */
#include "platform/common/program_arguments.hpp"

namespace korvane::platform {

ProgramArguments::ProgramArguments(int argc, char** argv) : values_(Utf8Arguments(argc, argv)) {
  for (std::string& value : values_)
    pointers_.push_back(value.data());
  pointers_.push_back(nullptr);
}

}  // namespace korvane::platform
