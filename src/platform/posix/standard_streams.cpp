#include "platform/common/standard_streams.hpp"

namespace korvane::platform {

// POSIX streams never translate.
void UseBinaryStandardStreams() {}

}  // namespace korvane::platform
