#include "device/message_framing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/common/text.hpp"
#include "support/recording_log.hpp"

namespace korvane {
namespace {

// Feeds chunks and records each message handed over, with the number of the
// chunk during which it was handed over.
struct Framer {
  MessageBuffer buffer;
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
    EXPECT_EQ(platform::Utf16ToUtf8(framer.buffer.text), c.left) << c.what;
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

// A reader that sends without end and never an ETX: the buffer stays
// within its bound however much arrives, the overrun message is never
// handed over, not even its tail, and the reader is heard again from its
// next frame on.
TEST(FrameChunk, AFloodWithoutEtxKeepsTheBufferBounded) {
  const std::string flood(100, 'A');  // one port read
  const std::string document = "\x02P<UTOERIKSSON\rL898902C3\x03";
  struct Case {
    const char* what;
    std::string after;  // what follows the flood
    std::vector<std::string> handed;
  };
  const Case cases[] = {
      {"its ETX ends the dropped message", "\x03" + document, {"P<UTOERIKSSON\rL898902C3"}},
      {"an STX begins the next message", document, {"P<UTOERIKSSON\rL898902C3"}},
      {"an ETX alone", "\x03", {}},
  };
  for (const Case& c : cases) {
    test::RecordingLog log;
    Framer framer;
    size_t largest = 0;
    // Ten megabytes, as a reader sends them in about three hours.
    for (int i = 0; i < 100'000; ++i) {
      framer.Feed(flood);
      largest = std::max(largest, framer.buffer.text.capacity());
    }
    EXPECT_LE(largest, 2 * kMaxMessageLength) << c.what;
    EXPECT_TRUE(framer.handed.empty()) << c.what;
    framer.Feed(c.after);
    std::vector<std::string> handed;
    for (const auto& [message, chunk] : framer.handed)
      handed.push_back(message);
    EXPECT_EQ(handed, c.handed) << c.what;
    EXPECT_EQ(framer.buffer.text.size(), 0u) << c.what;
    EXPECT_NE(log.text().find("without ending its message (no ETX)"), std::string::npos)
        << c.what << ": " << log.text();
  }
}

// Up to the bound a message is whole; one character more drops it.
TEST(FrameChunk, AMessageUpToTheBoundIsHandedOverWhole) {
  for (const size_t length : {kMaxMessageLength, kMaxMessageLength + 1}) {
    Framer framer;
    framer.Feed("\x02" + std::string(length, 'x') + "\x03");
    framer.Feed(
        "\x02"
        "B\x03");
    std::vector<size_t> lengths;
    for (const auto& [message, chunk] : framer.handed)
      lengths.push_back(message.size());
    const std::vector<size_t> expected =
        length <= kMaxMessageLength ? std::vector<size_t>{length, 1} : std::vector<size_t>{1};
    EXPECT_EQ(lengths, expected) << length;
  }
}

}  // namespace
}  // namespace korvane
