/*
 * Plays a scanner on a Unix stream socket. The constructor binds and listens, then starts Accept
 * on its own thread, and Accept starts one Serve thread per connection. Serve reads frame bodies
 * and hands each to Answer, which decodes the request and changes the shared state. All state is
 * kept under mutex_, and changed_ is notified after each request and each press, so WaitUntil sees
 * new counts. Every query that Answer logs as "status" or "button" stores one byte, and the next
 * read on the same connection returns it. The destructor shuts the sockets, joins every thread,
 * and removes the socket file.
 */
#include "scanner_sim.hpp"

#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/common/device_socket_protocol.hpp"
#include "platform/common/log.hpp"

namespace korvane::tools {

using namespace korvane::platform;

namespace {

// Writes "0x" and two uppercase hex digits, for example 16 becomes "0x10". Eight bytes is room
// enough for that plus the NUL.
std::string Hex(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// True only when the length and every byte match, so a longer input with a matching start does not
// count.
bool Is(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> expected) {
  return bytes.size() == expected.size() &&
         std::equal(bytes.begin(), bytes.end(), expected.begin());
}

}  // namespace

ScannerSim::ScannerSim(std::filesystem::path socketPath,
                       std::function<void(const std::string&)> onLine)
    : socketPath_(std::move(socketPath)), onLine_(std::move(onLine)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socketPath_.string();
  // sun_path has to hold the path and its terminating NUL, which is why the test is >=.
  if (path.size() >= sizeof address.sun_path) {
    error_ = "socket path too long: " + path;
    return;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // One test covers socket, bind and listen; errno comes from whichever call failed.
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0) {
    error_ = "cannot serve on " + path + ": " + ErrnoText(errno);
    if (fd >= 0) ::close(fd);
    return;
  }
  listener_ = fd;
  // The acceptor is started only after listener_ is set, because Accept reads it.
  acceptor_ = std::thread([this] { Accept(); });
}

ScannerSim::~ScannerSim() {
  if (listener_ < 0) return;
  std::map<int, std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // stopping_ is set under the lock before shutdown. Accept then finds it set when accept fails,
    // and the connection reads see their sockets shut.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    for (auto& [fd, thread] : connections_)
      ::shutdown(fd, SHUT_RDWR);
  }
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // Taken only after the acceptor has joined, so no thread can be added later. The joins happen
    // outside the lock because each Serve locks mutex_ as it ends.
    connections.swap(connections_);
  }
  for (auto& [fd, thread] : connections) {
    thread.join();
    ::close(fd);
  }
  ::close(listener_);
  std::error_code ignored;
  std::filesystem::remove(socketPath_, ignored);
}

void ScannerSim::Accept() {
  for (;;) {
    // Accept is called without the lock, so a blocked accept does not hold up the other threads.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    std::lock_guard lock(mutex_);
    if (stopping_) {
      if (fd >= 0) ::close(fd);
      return;
    }
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Connections that ended are joined and closed here.
    for (const int ended : ended_) {
      connections_[ended].join();
      connections_.erase(ended);
      ::close(ended);
    }
    ended_.clear();
    ++counts_.connections;
    connections_[fd] = std::thread([this, fd] { Serve(fd); });
  }
}

void ScannerSim::Serve(int fd) {
  while (const auto body = ReadFrameBody(fd)) {
    std::vector<std::uint8_t> reply = Answer(fd, *body);
    std::unique_lock lock(mutex_);
    if (hold_) {
      held_.emplace_back(fd, std::move(reply));
      continue;
    }
    lock.unlock();
    if (!WriteFrame(fd, reply)) break;
  }
  std::lock_guard lock(mutex_);
  // The pending byte is dropped so that a later connection that reuses this fd number does not
  // read it.
  answers_.erase(fd);
  ended_.push_back(fd);
}

std::vector<std::uint8_t> ScannerSim::Answer(int fd, const std::vector<std::uint8_t>& body) {
  const auto frame = DecodeRequestFrame(body);
  DeviceReply reply;
  // A frame that cannot be decoded is still answered, with sequence 0 and an error.
  if (!frame) {
    reply.error = kErrorInvalidParameter;
    return EncodeReplyFrame(0, reply);
  }
  const DeviceRequest& request = frame->request;
  std::string line;
  {
    std::lock_guard lock(mutex_);
    ++counts_.requests;
    switch (request.kind) {
      case DeviceRequestKind::kWrite:
        reply.transferred = static_cast<std::uint32_t>(request.input.size());
        if (Is(request.input, {0x01, 0x07, 0x00, 0x01})) {
          ++counts_.statusQueries;
          answers_[fd] = status_;
          line = "status " + Hex(status_);
        } else if (Is(request.input, {0x01, 0x02, 0x00, 0x01})) {
          ++counts_.buttonQueries;
          const std::uint8_t buttons = pressLatched_ ? 0x10 : 0x00;
          if (pressLatched_) {
            ++counts_.pressesReported;
            // conditionWithPress_ is used only by a query that reports a press, and it then sets
            // bits 0x30 of the status.
            if (conditionWithPress_) status_ |= 0x30;
            conditionWithPress_ = false;
          }
          pressLatched_ = false;
          answers_[fd] = buttons;
          line = "button " + Hex(buttons);
        } else if (Is(request.input, {0x00, 0x07, 0x00, 0x01, 0x00})) {
          ++counts_.statusClears;
          // Clears bits 0x30 and keeps the others, for example 0x37 becomes 0x07.
          status_ &= static_cast<std::uint8_t>(~0x30);
          line = "clear";
        } else {
          reply.error = kErrorInvalidParameter;
          reply.transferred = 0;
        }
        break;
      case DeviceRequestKind::kRead:
        // A read answers the query before it; without one there is nothing.
        if (const auto it = answers_.find(fd); it != answers_.end() && request.outputSize > 0) {
          reply.output.push_back(it->second);
          answers_.erase(it);
        }
        reply.transferred = static_cast<std::uint32_t>(reply.output.size());
        break;
      case DeviceRequestKind::kControl: {
        const auto& in = request.input;
        const auto block = [&in](std::size_t at) {
          // Reads a little-endian 16-bit value, for example bytes 0x01 then 0x02 give 0x0201.
          return static_cast<std::uint32_t>(in[at] | in[at + 1] << 8);
        };
        if (request.code == kIoctlGetChannelAlignRequest) {
          reply.output.assign(12, 0);
          // Twelve bytes, of which the first four are channelAlignment_ in host byte order (64
          // unless set) and the rest are zero.
          std::memcpy(reply.output.data(), &channelAlignment_, 4);
        } else if (request.code == kIoctlResetPipe) {
          line = "reset";
        } else if ((request.code == kIoctlReadRegisters || request.code == kIoctlWriteRegisters) &&
                   in.size() >= 4) {
          const std::uint32_t offset = block(0);
          const std::uint32_t index = block(2);
          if (request.code == kIoctlWriteRegisters) {
            for (std::size_t i = 4; i < in.size(); ++i)
              registers_[index << 16 | (offset + static_cast<std::uint32_t>(i - 4))] = in[i];
            if (index == 3 && offset == 1) {
              ++counts_.wakeUps;
              line = "wakeup";
            }
          } else {
            for (std::uint32_t i = 0; i < request.outputSize; ++i)
              reply.output.push_back(registers_[index << 16 | (offset + i)]);
          }
        } else {
          reply.error = kErrorInvalidFunction;
        }
        reply.transferred = static_cast<std::uint32_t>(reply.output.size());
        break;
      }
    }
  }
  // Notified after the lock is released, for every decoded request, so WaitUntil checks its
  // condition again.
  changed_.notify_all();
  // Runs on the serving thread, outside the lock.
  if (!line.empty()) Tell(line);
  return EncodeReplyFrame(frame->sequence, reply);
}

void ScannerSim::Tell(const std::string& line) {
  if (onLine_) onLine_(line);
}

void ScannerSim::PressButton() {
  {
    std::lock_guard lock(mutex_);
    // Several presses before a query are reported as one, while `presses` counts each of them.
    pressLatched_ = true;
    ++counts_.presses;
  }
  changed_.notify_all();
}

void ScannerSim::SetStatus(std::uint8_t status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void ScannerSim::RaiseConditionWithNextPress() {
  std::lock_guard lock(mutex_);
  conditionWithPress_ = true;
}

void ScannerSim::HoldReplies(bool hold) {
  std::vector<std::pair<int, std::vector<std::uint8_t>>> release;
  {
    std::lock_guard lock(mutex_);
    hold_ = hold;
    // Held replies are taken under the lock but written outside it, and write failures are not
    // reported.
    if (!hold) release.swap(held_);
  }
  for (const auto& [fd, reply] : release)
    WriteFrame(fd, reply);
}

void ScannerSim::SetChannelAlignment(std::uint32_t firstWord) {
  std::lock_guard lock(mutex_);
  channelAlignment_ = firstWord;
}

std::uint8_t ScannerSim::RegisterValue(std::uint16_t index, std::uint16_t offset) {
  std::lock_guard lock(mutex_);
  return registers_[static_cast<std::uint32_t>(index) << 16 | offset];
}

ScannerSim::Counts ScannerSim::Count() {
  std::lock_guard lock(mutex_);
  return counts_;
}

bool ScannerSim::WaitUntil(const std::function<bool(const Counts&)>& done,
                           std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate is checked first, so it may return at once; after `limit` it returns what `done`
  // last gave.
  return changed_.wait_for(lock, limit, [&] { return done(counts_); });
}

}  // namespace korvane::tools
