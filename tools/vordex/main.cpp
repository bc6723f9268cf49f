// Vordex: the Unicode key sender that the formatter starts in send mode.
#include "key-sender/key_sender.hpp"

int main(int argc, char** argv) {
  using namespace korvane::tools;
  return RunKeySender(argc, argv, "Vordex", KeySenderCharacters::kUnicode);
}
