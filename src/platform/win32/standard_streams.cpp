/*
 * Switches stdin, stdout and stderr to binary mode, so CR-LF translation leaves bytes untouched.
 */
#include "platform/common/standard_streams.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace korvane::platform {

void UseBinaryStandardStreams() {
  for (std::FILE* stream : {stdin, stdout, stderr})
    _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace korvane::platform
