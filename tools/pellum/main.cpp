// Pellum: the ANSI key sender that the formatter starts in send mode for
// sections marked (ANSI).
#include "key-sender/key_sender.hpp"

int main(int argc, char** argv) {
  using namespace korvane::tools;
  return RunKeySender(argc, argv, "Pellum", KeySenderCharacters::kAnsi);
}
