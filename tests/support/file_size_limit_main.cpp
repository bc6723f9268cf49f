// file-size-limit BYTES PROGRAM [ARGUMENT...]: runs PROGRAM as on a disk
// that is full once a file reaches BYTES (see support/file_size_limit.hpp).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/file_size_limit.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: file-size-limit BYTES PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  korvane::test::LimitFileSize(std::stoull(argv[1]));
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 127;
}
