#include "device/message_framing.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// Feeds chunks and records each message handed over, with the number of the
// chunk during which it was handed over.
struct Framer {
  std::u16string buffer;
  std::vector<std::pair<std::string, int>> handed;
  int chunk = 0;

  void Feed(std::string_view bytes) {
    FrameChunk(bytes, buffer, [this](std::u16string_view message) {
      handed.emplace_back(platform::Utf16ToUtf8(message), chunk);
    });
    ++chunk;
  }
};

using Handed = std::vector<std::pair<std::string, int>>;

TEST(FrameChunk, HandsOverEachMessageOnceItsEtxHasArrived) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    Handed handed;
    std::string left;  // the message still under assembly
  };
  const Case cases[] = {
      {"one frame",
       {"\x02"
        "AB\x03"},
       {{"AB", 0}},
       ""},
      {"two frames in one chunk",
       {"\x02"
        "AB\x03\x02"
        "CD\x03"},
       {{"AB", 0}, {"CD", 0}},
       ""},
      {"CR LF after the ETX opens the next message",
       {"\x02"
        "AB\x03\r\n"},
       {{"AB", 0}},
       "\r\n"},
      {"a frame over two chunks",
       {"\x02"
        "A",
        "B\x03"},
       {{"AB", 1}},
       ""},
      {"an ETX at the end of a chunk",
       {"\x02"
        "AB\x03",
        "\x02"
        "CD"},
       {{"AB", 0}},
       "CD"},
      {"two ETX count as one boundary",
       {"\x02"
        "AB\x03\x03"
        "C"},
       {{"AB", 0}},
       "C"},
      {"bytes before the first STX belong to the message",
       {"xy\x02"
        "AB\x03"},
       {{"xyAB", 0}},
       ""},
      {"a 0 byte is dropped and the rest of its chunk framed",
       {std::string("\x02"
                    "A\0B\x03\0\x02"
                    "C\x03",
                    9)},
       {{"AB", 0}, {"C", 0}},
       ""},
      {"STX inside a frame is dropped",
       {"\x02"
        "A\x02"
        "B\x03"},
       {{"AB", 0}},
       ""},
      {"an empty frame is handed over empty", {"\x02\x03"}, {{"", 0}}, ""},
      {"text through the ANSI code page", {"\x02\xC0\xFF\x03"}, {{"Ая", 0}}, ""},
  };
  for (const Case& c : cases) {
    Framer framer;
    for (const std::string& chunk : c.chunks)
      framer.Feed(chunk);
    EXPECT_EQ(framer.handed, c.handed) << c.what;
    EXPECT_EQ(platform::Utf16ToUtf8(framer.buffer), c.left) << c.what;
  }
}

// However the stream is cut into chunks, the same messages come out.
TEST(FrameChunk, ChunkSizeDoesNotChangeTheMessages) {
  const std::string stream =
      "\x02P<UTO\rL898\x03\r\n\x02"
      "IDBGR\rX\rY\x03\x02*\x03";
  for (size_t size = 1; size <= stream.size(); ++size) {
    Framer framer;
    for (size_t at = 0; at < stream.size(); at += size)
      framer.Feed(std::string_view(stream).substr(at, size));
    std::vector<std::string> messages;
    for (const auto& [message, chunk] : framer.handed)
      messages.push_back(message);
    EXPECT_EQ(messages, (std::vector<std::string>{"P<UTO\rL898", "\r\nIDBGR\rX\rY", "*"}))
        << "chunk size " << size;
  }
}

}  // namespace
}  // namespace korvane
