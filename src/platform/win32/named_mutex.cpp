// Named mutexes as Windows has them: kernel objects of the user's session
// ("Local\" names), gone with the last handle, and reported abandoned to the
// next owner when their owner ended holding them.
#include "platform/common/named_mutex.hpp"

#include <windows.h>

#include "platform/common/log.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

// The kernel takes "\" as a namespace separator: one inside the name
// becomes "/" so that every name stays one object of the session.
std::wstring KernelName(std::string_view name) {
  std::wstring wide = WideFromUtf8(name);
  for (wchar_t& c : wide)
    if (c == L'\\') c = L'/';
  return L"Local\\" + wide;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class Win32NamedMutex final : public NamedMutex {
 public:
  Win32NamedMutex(NamedMutexState state, HANDLE handle, std::string error)
      : state_(state), handle_(handle), error_(std::move(error)) {}
  NamedMutexState State() const override { return state_; }
  const std::string& Error() const override { return error_; }

 private:
  NamedMutexState state_;
  Handle handle_;
  std::string error_;
};

class Win32SharedNamedMutex final : public SharedNamedMutex {
 public:
  Win32SharedNamedMutex(HANDLE handle, bool created) : handle_(handle), created_(created) {}
  ~Win32SharedNamedMutex() override {
    while (owned_ > 0 && Release()) {
    }
  }

  bool Created() const override { return created_; }

  MutexWait Wait(std::chrono::milliseconds timeout) override {
    const auto ms = timeout.count() < 0 ? 0 : timeout.count();
    const DWORD limit = ms >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(ms);
    switch (WaitForSingleObject(handle_.get(), limit)) {
      case WAIT_OBJECT_0:
        ++owned_;
        return MutexWait::kAcquired;
      case WAIT_ABANDONED:
        ++owned_;
        return MutexWait::kAbandoned;
      case WAIT_TIMEOUT:
        return MutexWait::kTimeout;
      default:
        Log(LogLevel::kError, "cannot wait for a named mutex: " + WindowsErrorText(GetLastError()));
        return MutexWait::kFailed;
    }
  }

  bool Release() override {
    if (!ReleaseMutex(handle_.get())) return false;  // not the owner
    if (owned_ > 0) --owned_;
    return true;
  }

 private:
  Handle handle_;
  bool created_;
  // How often the owning thread holds it through this handle; another
  // thread's Release fails in the kernel before it counts.
  int owned_ = 0;
};

}  // namespace

NamedObjectRoots NamedObjectRootsFromEnvironment() {
  return {};  // the session's namespace; no folder
}

std::unique_ptr<NamedMutex> CreateNamedMutex(std::string_view name, const NamedObjectRoots&) {
  HANDLE handle = CreateMutexW(nullptr, FALSE, KernelName(name).c_str());
  if (handle == nullptr) {
    return std::make_unique<Win32NamedMutex>(NamedMutexState::kUnavailable, nullptr,
                                             "CreateMutexW: " + WindowsErrorText(GetLastError()));
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Not ours to keep alive once its owner has gone.
    CloseHandle(handle);
    return std::make_unique<Win32NamedMutex>(NamedMutexState::kAlreadyExists, nullptr, "");
  }
  return std::make_unique<Win32NamedMutex>(NamedMutexState::kCreated, handle, "");
}

std::unique_ptr<SharedNamedMutex> OpenSharedNamedMutex(std::string_view name, std::string& error,
                                                       const NamedObjectRoots&) {
  HANDLE handle = CreateMutexW(nullptr, FALSE, KernelName(name).c_str());
  if (handle == nullptr) {
    error = "CreateMutexW: " + WindowsErrorText(GetLastError());
    Log(LogLevel::kError, "cannot open the named mutex " + std::string(name) + ": " + error);
    return nullptr;
  }
  return std::make_unique<Win32SharedNamedMutex>(handle, GetLastError() != ERROR_ALREADY_EXISTS);
}

}  // namespace korvane::platform
