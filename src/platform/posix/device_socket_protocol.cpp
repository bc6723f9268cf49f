/*
 * Encodes and decodes the frames of a device socket: a 32-bit little-endian body length, then the
 * body. A request body holds the sequence, a kind byte, the code and the output size, then the
 * input bytes. A reply body holds the sequence, the error and the transferred count, then the
 * output bytes. The decoders take the body without its prefix, as ReadFrameBody returns it. Reads
 * and writes loop over short transfers and retry EINTR.
 */
#include "platform/common/device_socket_protocol.hpp"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::platform {
namespace {

// A frame larger than this is a broken peer, not a request.
constexpr std::uint32_t kMaxBody = 1 << 20;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // The least significant byte goes first: 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Get32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

std::vector<std::uint8_t> Frame(std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> frame;
  // The prefix counts the body alone, not its own four bytes.
  Put32(frame, static_cast<std::uint32_t>(body.size()));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

}  // namespace

std::vector<std::uint8_t> EncodeRequestFrame(std::uint32_t sequence, const DeviceRequest& request) {
  std::vector<std::uint8_t> body;
  Put32(body, sequence);
  body.push_back(static_cast<std::uint8_t>(request.kind));
  Put32(body, request.code);
  Put32(body, request.outputSize);
  body.insert(body.end(), request.input.begin(), request.input.end());
  return Frame(std::move(body));
}

std::vector<std::uint8_t> EncodeReplyFrame(std::uint32_t sequence, const DeviceReply& reply) {
  std::vector<std::uint8_t> body;
  Put32(body, sequence);
  Put32(body, reply.error);
  Put32(body, reply.transferred);
  body.insert(body.end(), reply.output.begin(), reply.output.end());
  return Frame(std::move(body));
}

std::optional<RequestFrame> DecodeRequestFrame(const std::vector<std::uint8_t>& body) {
  // The fixed part is 13 bytes: a 4-byte sequence, a 1-byte kind, a 4-byte code and a 4-byte
  // output size. A kind byte above kControl is refused before the cast to the enum.
  if (body.size() < 13 || body[4] > static_cast<std::uint8_t>(DeviceRequestKind::kControl))
    return std::nullopt;
  RequestFrame frame;
  frame.sequence = Get32(body.data());
  frame.request.kind = static_cast<DeviceRequestKind>(body[4]);
  frame.request.code = Get32(body.data() + 5);
  frame.request.outputSize = Get32(body.data() + 9);
  frame.request.input.assign(body.begin() + 13, body.end());
  return frame;
}

std::optional<ReplyFrame> DecodeReplyFrame(const std::vector<std::uint8_t>& body) {
  // The fixed part is 12 bytes: sequence, error and transferred.
  if (body.size() < 12) return std::nullopt;
  ReplyFrame frame;
  frame.sequence = Get32(body.data());
  frame.reply.error = Get32(body.data() + 4);
  frame.reply.transferred = Get32(body.data() + 8);
  frame.reply.output.assign(body.begin() + 12, body.end());
  return frame;
}

namespace {

bool ReadAll(int fd, std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::recv(fd, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    // A return of zero means the peer closed, so a partly received frame fails.
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFrameBody(int fd) {
  std::uint8_t length[4];
  if (!ReadAll(fd, length, sizeof length)) return std::nullopt;
  const std::uint32_t size = Get32(length);
  // The length is checked before allocating, so a bad prefix cannot ask for more than a 1 MiB
  // body.
  if (size > kMaxBody) return std::nullopt;
  std::vector<std::uint8_t> body(size);
  if (!ReadAll(fd, body.data(), body.size())) return std::nullopt;
  return body;
}

bool WriteFrame(int fd, const std::vector<std::uint8_t>& frame) {
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
    const ssize_t put = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    sent += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace korvane::platform
