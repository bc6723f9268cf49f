// VelmoraWiaDevice: the scanner's still-image device object. It answers
// IStiUSD for the service, talks to the scanner through its device file,
// serialises exchanges across processes with the named device lock, and
// runs a polling thread that reports button presses as still-image events.
// INonDelegatingUnknown is its own identity, so that it can be aggregated.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/common/device_file.hpp"
#include "platform/common/named_mutex.hpp"
#include "stidriver/button_poller.hpp"
#include "stidriver/device_configuration.hpp"
#include "stidriver/polling_thread.hpp"
#include "stidriver/sti_usd.hpp"

namespace korvane::stidriver {

struct INonDelegatingUnknown {
  virtual HRESULT NonDelegatingQueryInterface(const GUID& iid, void** object) = 0;
  virtual std::uint32_t NonDelegatingAddRef() = 0;
  virtual std::uint32_t NonDelegatingRelease() = 0;

 protected:
  ~INonDelegatingUnknown() = default;
};

// The names of the driver's kernel objects.
inline constexpr char kDeviceLockName[] = "QUENBRY_LOCK";
std::string PollGateName(const std::string& devicePath, std::size_t slot);

class VelmoraWiaDevice final : public IStiUSD, public INonDelegatingUnknown, private PollHost {
 public:
  // The creation reference is the caller's; null `outer` when not aggregated.
  explicit VelmoraWiaDevice(platform::IUnknown* outer);

  // IUnknown, forwarded to the outer object.
  HRESULT QueryInterface(const GUID& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  HRESULT NonDelegatingQueryInterface(const GUID& iid, void** object) override;
  std::uint32_t NonDelegatingAddRef() override;
  std::uint32_t NonDelegatingRelease() override;

  HRESULT Initialize(IStiDeviceControl* control, std::uint32_t stiVersion,
                     const platform::RegistryKey* parametersKey) override;
  HRESULT GetCapabilities(STI_USD_CAPS* caps) override;
  HRESULT GetStatus(STI_DEVICE_STATUS* status) override;
  HRESULT DeviceReset() override;
  HRESULT Diagnostic(STI_DIAG* diag) override;
  HRESULT Escape(std::uint32_t code, const void* input, std::uint32_t inputSize, void* output,
                 std::uint32_t outputSize, std::uint32_t* returned) override;
  HRESULT GetLastError(std::uint32_t* error) override;
  HRESULT LockDevice() override;
  HRESULT UnLockDevice() override;
  HRESULT RawReadData(void* buffer, std::uint32_t* count, OVERLAPPED* overlapped) override;
  HRESULT RawWriteData(const void* buffer, std::uint32_t count, OVERLAPPED* overlapped) override;
  HRESULT RawReadCommand(IO_BLOCK* block, std::uint32_t* count, OVERLAPPED* overlapped) override;
  HRESULT RawWriteCommand(IO_BLOCK* block, std::uint32_t count, OVERLAPPED* overlapped) override;
  HRESULT SetNotificationHandle(HANDLE event) override;
  HRESULT GetNotificationData(STINOTIFY* notify) override;
  HRESULT GetLastErrorInfo(STI_ERROR_INFO* info) override;

  // Device objects alive in the process, for DllCanUnloadNow.
  static std::atomic<long> liveObjects;

 private:
  // The IUnknown face of the non-delegating identity.
  class Identity final : public platform::IUnknown {
   public:
    explicit Identity(VelmoraWiaDevice& device) : device_(device) {}
    HRESULT QueryInterface(const GUID& iid, void** object) override {
      return device_.NonDelegatingQueryInterface(iid, object);
    }
    std::uint32_t AddRef() override { return device_.NonDelegatingAddRef(); }
    std::uint32_t Release() override { return device_.NonDelegatingRelease(); }

   private:
    VelmoraWiaDevice& device_;
  };

  ~VelmoraWiaDevice();

  // PollHost
  IStiUSD& Device() override { return *this; }
  bool DeviceOpen() const override { return deviceFile_ != nullptr; }
  void SetPendingEvent(const GUID& event) override;
  void SignalNotification() override;

  HRESULT Open(IStiDeviceControl* control, const platform::RegistryKey* parametersKey);
  HRESULT OpenDevice();
  HRESULT OpenPollGate();
  HRESULT Transfer(platform::DeviceRequest request, OVERLAPPED* overlapped,
                   platform::DeviceReply& reply);
  // Under the section: starts a polling thread unless one runs.
  void StartPolling();
  // Ends the polling thread, if there is one, and waits until it has;
  // whether there was one.
  bool StopPolling();

  std::atomic<std::uint32_t> references_{1};
  bool ready_ = false;
  Identity identity_{*this};
  platform::IUnknown* outer_;
  IStiDeviceControl* control_ = nullptr;
  std::atomic<std::uint32_t> lastError_{0};
  std::string devicePath_;
  std::unique_ptr<platform::DeviceFile> deviceFile_;
  std::unique_ptr<platform::SharedNamedMutex> deviceLock_;
  std::array<std::unique_ptr<platform::SharedNamedMutex>, kGateSlots> pollGate_;
  GateMutexes gate_{};
  std::recursive_mutex section_;
  HANDLE notification_ = nullptr;
  std::unique_ptr<PollingThread> pollingThread_;
  GUID pendingEvent_;
  bool initialised_ = false;
  DeviceConfiguration config_;
};

}  // namespace korvane::stidriver
