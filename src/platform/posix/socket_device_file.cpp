// Requests go out on the socket as they are submitted; one reader thread
// takes the replies and completes the transfers they belong to. A
// cancelled transfer completes at once; its late reply is dropped.
#include "platform/posix/socket_device_file.hpp"

#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/common/device_socket_protocol.hpp"
#include "platform/common/log.hpp"
#include "platform/common/thread_name.hpp"
#include "platform/common/transfer_completion.hpp"

namespace korvane::platform {
namespace {

using TransferState = TransferCompletion;

// What the device file and its transfers share.
class Connection {
 public:
  // Takes ownership of the socket descriptor and closes it on destruction, which comes only when
  // the device file, the reader thread and every transfer have dropped their shared pointers.
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() { ::close(fd_); }

  // The transfer is entered in pending_ before its frame is written, so a reply that the reader
  // thread gets at once still finds it; once the reader has ended (closed_), or when the write
  // fails, the state completes as not connected straight away.
  std::shared_ptr<TransferState> Send(const DeviceRequest& request) {
    auto state = std::make_shared<TransferState>();
    std::uint32_t sequence;
    {
      std::lock_guard lock(mutex_);
      if (closed_) {
        state->Complete(FailedReply(kErrorDeviceNotConnected));
        return state;
      }
      sequence = ++sequence_;
      pending_[sequence] = state;
      // Under the lock, so frames never interleave.
      if (!WriteFrame(fd_, EncodeRequestFrame(sequence, request))) {
        pending_.erase(sequence);
        state->Complete(FailedReply(kErrorDeviceNotConnected));
      }
    }
    return state;
  }

  // Searches by state because a transfer does not keep its sequence number; the cost is linear in
  // the pending transfers, and a reply that comes later for the removed entry is dropped by
  // ReadReplies.
  void Forget(const std::shared_ptr<TransferState>& state) {
    std::lock_guard lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->second == state) {
        pending_.erase(it);
        break;
      }
    }
  }

  // The reader thread's work, until the socket ends or is shut down.
  void ReadReplies() {
    while (const auto body = ReadFrameBody(fd_)) {
      const auto frame = DecodeReplyFrame(*body);
      // A body that does not decode ends reading just as a closed socket does.
      if (!frame) break;
      std::shared_ptr<TransferState> state;
      {
        std::lock_guard lock(mutex_);
        const auto it = pending_.find(frame->sequence);
        if (it == pending_.end()) continue;  // cancelled
        state = it->second;
        pending_.erase(it);
      }
      // Completed outside mutex_, so Send and Forget on other threads are not held up meanwhile.
      state->Complete(frame->reply);
    }
    // From here on closed_ makes every Send fail at once, and each transfer still pending is
    // failed as not connected, outside the lock.
    std::map<std::uint32_t, std::shared_ptr<TransferState>> left;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      left.swap(pending_);
    }
    for (auto& [sequence, state] : left)
      state->Complete(FailedReply(kErrorDeviceNotConnected));
  }

  // shutdown wakes the reader blocked in ReadFrameBody while the descriptor stays open until the
  // Connection is destroyed.
  void ShutDown() { ::shutdown(fd_, SHUT_RDWR); }

 private:
  const int fd_;
  std::mutex mutex_;
  bool closed_ = false;
  std::uint32_t sequence_ = 0;
  std::map<std::uint32_t, std::shared_ptr<TransferState>> pending_;
};

class SocketTransfer final : public DeviceTransfer {
 public:
  SocketTransfer(std::shared_ptr<Connection> connection, std::shared_ptr<TransferState> state)
      : connection_(std::move(connection)), state_(std::move(state)) {}
  bool WaitFor(std::chrono::milliseconds timeout) override { return state_->WaitFor(timeout); }
  // The state is forgotten first, so a late reply finds nothing pending and is dropped; the
  // transfer then completes as aborted.
  void Cancel() override {
    connection_->Forget(state_);
    state_->Complete(FailedReply(kErrorOperationAborted));
  }
  DeviceReply Result() override { return state_->Result(); }

 private:
  std::shared_ptr<Connection> connection_;
  std::shared_ptr<TransferState> state_;
};

class SocketDeviceFile final : public DeviceFile {
 public:
  // connection_ is declared before reader_, so it is already built when the thread's lambda copies
  // it; the thread keeps its own pointer to the Connection.
  explicit SocketDeviceFile(int fd)
      : connection_(std::make_shared<Connection>(fd)), reader_([connection = connection_] {
          NameThisThread(kDeviceThreadName);
          connection->ReadReplies();
        }) {}
  // Shutting the socket down ends ReadReplies, which fails the pending transfers; join waits for
  // that, while transfers still out keep the Connection alive.
  ~SocketDeviceFile() override {
    connection_->ShutDown();
    reader_.join();
  }
  SocketDeviceFile(const SocketDeviceFile&) = delete;
  SocketDeviceFile& operator=(const SocketDeviceFile&) = delete;

  std::unique_ptr<DeviceTransfer> Submit(DeviceRequest request) override {
    return std::make_unique<SocketTransfer>(connection_, connection_->Send(request));
  }

 private:
  std::shared_ptr<Connection> connection_;
  std::thread reader_;
};

}  // namespace

std::unique_ptr<DeviceFile> OpenSocketDeviceFile(const std::string& path, std::uint32_t& error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path also needs room for the terminating NUL that the copy below includes; on Linux, where
  // it holds 108 bytes, a path of at most 107 characters fits.
  if (path.size() >= sizeof address.sun_path) {
    error = kErrorFileNotFound;
    return nullptr;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = kErrorGenFailure;
    Log(LogLevel::kError, "scanner socket: " + ErrnoText(errno));
    return nullptr;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // errno is saved before close, which may change it.
    const int connectError = errno;
    ::close(fd);
    Log(LogLevel::kError,
        "cannot connect to the scanner at " + path + ": " + ErrnoText(connectError));
    // Access denied and a missing socket file get their own codes; any other failure, such as a
    // refused connection, is reported as not ready.
    error = connectError == EACCES   ? kErrorAccessDenied
            : connectError == ENOENT ? kErrorFileNotFound
                                     : kErrorNotReady;
    return nullptr;
  }
  error = kErrorSuccess;
  return std::make_unique<SocketDeviceFile>(fd);
}

}  // namespace korvane::platform
