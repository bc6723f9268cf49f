// How device requests and their replies travel over a local stream socket
// between a device file and a scanner that serves it (the simulated
// scanner). Every frame starts with the length of the rest, 32 bits, then
// 32-bit fields in little-endian order:
//   request: sequence, kind (8 bits), code, outputSize, input bytes
//   reply:   sequence, error, transferred, output bytes
// Replies may come in any order; the sequence number pairs them up.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/common/device_file.hpp"

namespace korvane::platform {

std::vector<std::uint8_t> EncodeRequestFrame(std::uint32_t sequence, const DeviceRequest& request);
std::vector<std::uint8_t> EncodeReplyFrame(std::uint32_t sequence, const DeviceReply& reply);

// From the bytes after the length field.
struct RequestFrame {
  std::uint32_t sequence = 0;
  DeviceRequest request;
};
std::optional<RequestFrame> DecodeRequestFrame(const std::vector<std::uint8_t>& body);
struct ReplyFrame {
  std::uint32_t sequence = 0;
  DeviceReply reply;
};
std::optional<ReplyFrame> DecodeReplyFrame(const std::vector<std::uint8_t>& body);

// Reads one frame's body from a stream socket; nullopt at the end of the
// stream or on an error. Writes a whole frame; false on an error.
std::optional<std::vector<std::uint8_t>> ReadFrameBody(int fd);
bool WriteFrame(int fd, const std::vector<std::uint8_t>& frame);

}  // namespace korvane::platform
