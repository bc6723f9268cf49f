/*
 * Implements the device object. Initialize opens the service's port as a device file, opens the
 * shared device lock and the poll gate, and reads the configuration. Initialize and
 * SetNotificationHandle start or stop the polling thread. That thread reaches back through
 * PollHost for the raw operations and publishes events through SetPendingEvent and
 * SignalNotification. section_ guards notification_, pendingEvent_, initialised_ and
 * pollingThread_, while the named device lock serialises scanner exchanges across processes.
 */
#include "stidriver/velmora_wia_device.hpp"

#include <algorithm>

#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "stidriver/scanner_exchanges.hpp"

namespace korvane::stidriver {

using namespace korvane::platform;

// Raised in the constructor and lowered in the destructor; DllCanUnloadNow keeps the library
// loaded while this is above zero.
std::atomic<long> VelmoraWiaDevice::liveObjects{0};

namespace {

constexpr std::uint32_t kPortNameChars = 260;
constexpr std::chrono::milliseconds kLockWait{1000};
const HRESULT kNotReady = HresultFromWin32(kErrorNotReady);

bool Usable(HANDLE handle) {
  // Both null and the all-ones InvalidHandle value mean there is no notification event.
  return handle != nullptr && handle != InvalidHandle();
}

}  // namespace

std::string PollGateName(const std::string& devicePath, std::size_t slot) {
  std::string path = devicePath;
  // Backslashes are replaced, so a path a\b in slot 2 gives QUENBRY_POLL_a_b_2.
  std::replace(path.begin(), path.end(), '\\', '_');
  return "QUENBRY_POLL_" + path + "_" + std::to_string(slot);
}

VelmoraWiaDevice::VelmoraWiaDevice(IUnknown* outer)
    : outer_(outer != nullptr ? outer : &identity_) {
  ++liveObjects;
  ready_ = true;
}

VelmoraWiaDevice::~VelmoraWiaDevice() {
  // The thread uses the device file, the gate and the configuration, so it is joined before any of
  // them goes.
  StopPolling();
  deviceFile_.reset();
  if (control_ != nullptr) control_->Release();
  // Handles that still own a mutex release it as they close.
  deviceLock_.reset();
  for (auto& mutex : pollGate_)
    mutex.reset();
  --liveObjects;
}

HRESULT VelmoraWiaDevice::QueryInterface(const GUID& iid, void** object) {
  return outer_->QueryInterface(iid, object);
}
std::uint32_t VelmoraWiaDevice::AddRef() {
  return outer_->AddRef();
}
std::uint32_t VelmoraWiaDevice::Release() {
  return outer_->Release();
}

HRESULT VelmoraWiaDevice::NonDelegatingQueryInterface(const GUID& iid, void** object) {
  // ready_ is set at the end of the constructor; before that, or with a null out pointer, nothing
  // is returned.
  if (!ready_ || object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (iid == IID_IUnknown) {
    *object = static_cast<IUnknown*>(&identity_);
    NonDelegatingAddRef();
    return S_OK;
  }
  if (iid == IID_IStiUSD) {
    *object = static_cast<IStiUSD*>(this);
    // The IStiUSD face counts its reference on the outer object and the IUnknown face on the
    // object's own count, as aggregation requires.
    outer_->AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

std::uint32_t VelmoraWiaDevice::NonDelegatingAddRef() {
  return ++references_;
}

std::uint32_t VelmoraWiaDevice::NonDelegatingRelease() {
  const std::uint32_t left = --references_;
  // The destructor is private, so this last release is the only way the object ends.
  if (left == 0) delete this;
  return left;
}

HRESULT VelmoraWiaDevice::Initialize(IStiDeviceControl* control, std::uint32_t,
                                     const RegistryKey* parametersKey) {
  if (control == nullptr) return E_INVALIDARG;
  // A polling thread uses the device file, the gate and the configuration
  // that this replaces: it ends first, and starts again once all is new.
  const bool wasPolling = StopPolling();
  const HRESULT hr = Open(control, parametersKey);
  std::lock_guard lock(section_);
  // A failed Open leaves initialised_ as an earlier success set it, and that value decides the
  // restart below.
  if (Succeeded(hr)) initialised_ = true;
  // Only a thread that ran before comes back; otherwise polling waits for SetNotificationHandle.
  if (wasPolling && initialised_ && Usable(notification_)) StartPolling();
  return hr;
}

HRESULT VelmoraWiaDevice::Open(IStiDeviceControl* control, const RegistryKey* parametersKey) {
  // AddRef comes before releasing the old control, so passing the same control again never drops
  // it to zero in between.
  control->AddRef();
  if (control_ != nullptr) control_->Release();
  control_ = control;
  if (deviceLock_ == nullptr) {
    std::string why;
    deviceLock_ = OpenSharedNamedMutex(kDeviceLockName, why);
    if (deviceLock_ == nullptr) {
      lastError_ = kErrorGenFailure;
      return E_FAIL;
    }
  }
  if (const HRESULT hr = OpenDevice(); Failed(hr)) return hr;
  // Resets to the defaults first, so values missing from the key do not keep a previous reading.
  config_ = DeviceConfiguration();
  if (parametersKey != nullptr) ReadDeviceConfiguration(*parametersKey, config_);
  bool condition = false;
  std::uint8_t buttons = 0;
  // Both go through this object's own LockDevice and raw operations, and their results do not
  // change what Open returns.
  ClearStatus(*this, config_.remoteWakeup, condition);
  ReadButtons(*this, config_.polling, buttons);
  return S_OK;
}

HRESULT VelmoraWiaDevice::OpenDevice() {
  char16_t name[kPortNameChars] = {};
  if (const HRESULT hr = control_->GetMyDevicePortName(name, kPortNameChars); Failed(hr)) {
    Log(LogLevel::kError, "the service gave no port name: " + DescribeResult(hr));
    return hr;
  }
  // Forces an ending 0 in case the service filled all 260 characters.
  name[kPortNameChars - 1] = 0;
  // File names here are UTF-8.
  devicePath_ = Utf16ToUtf8(name);
  std::uint32_t error = kErrorSuccess;
  deviceFile_ = OpenDeviceFile(devicePath_, error);
  lastError_ = error;
  if (deviceFile_ == nullptr) return HresultFromWin32(error);
  return OpenPollGate();
}

HRESULT VelmoraWiaDevice::OpenPollGate() {
  // Handles of an earlier Initialize go first, or this object would find
  // its own gate and take a slot from itself.
  for (std::size_t slot = 0; slot < kGateSlots; ++slot) {
    gate_[slot] = nullptr;
    pollGate_[slot].reset();
  }
  for (std::size_t slot = 0; slot < kGateSlots; ++slot) {
    std::string why;
    pollGate_[slot] = OpenSharedNamedMutex(PollGateName(devicePath_, slot), why);
    if (pollGate_[slot] == nullptr) {
      lastError_ = kErrorGenFailure;
      return E_FAIL;
    }
    gate_[slot] = pollGate_[slot].get();
    // The first slot of a gate made elsewhere that is free now is ours: it
    // keeps every other object's polling away while this one uses the
    // scanner.
    if (!pollGate_[slot]->Created()) {
      const MutexWait owned = pollGate_[slot]->Wait(std::chrono::milliseconds(0));
      // Acquiring the slot, or finding it abandoned, stops the loop and leaves later slots
      // unopened. A slot this call created, or one held elsewhere, stays open and the loop goes
      // on. If no slot is won, all stay open and none is owned.
      if (owned == MutexWait::kAcquired || owned == MutexWait::kAbandoned) break;
    }
  }
  return S_OK;
}

HRESULT VelmoraWiaDevice::GetCapabilities(STI_USD_CAPS* caps) {
  if (caps == nullptr) return E_INVALIDARG;
  caps->dwVersion = 2;
  caps->dwGenericCaps = STI_GENCAP_NOTIFICATIONS;
  return S_OK;
}

HRESULT VelmoraWiaDevice::GetStatus(STI_DEVICE_STATUS* status) {
  if (status == nullptr) return E_INVALIDARG;
  HRESULT hr = S_OK;
  status->dwOnlineState = 0;
  status->dwEventHandlingState = 0;
  // StatusMask is the caller's request. Both state fields were zeroed first, so a part that was
  // not asked for, or whose read failed, reads 0.
  if ((status->StatusMask & STI_DEVSTATUS_ONLINE_STATE) != 0) {
    std::uint8_t value = 0;
    hr = ReadStatus(*this, value);
    if (!Failed(hr)) {
      status->dwOnlineState = STI_ONLINESTATE_OPERATIONAL;
      // Power save wins over busy: a status of 0x17 reports operational and power save only.
      if ((value & kStatusPowerSave) != 0) {
        status->dwOnlineState |= STI_ONLINESTATE_POWER_SAVE;
      } else if ((value & kStatusBusy) != 0) {
        status->dwOnlineState |= STI_ONLINESTATE_BUSY;
      }
    }
  }
  if ((status->StatusMask & STI_DEVSTATUS_EVENTS_STATE) != 0) {
    std::lock_guard lock(section_);
    // An event not yet fetched through GetNotificationData sets PENDING, and a usable handle adds
    // ENABLED.
    if (pendingEvent_ != GUID_NULL) status->dwEventHandlingState = STI_EVENTHANDLING_PENDING;
    if (Usable(notification_)) status->dwEventHandlingState |= STI_EVENTHANDLING_ENABLED;
  }
  return hr;
}

HRESULT VelmoraWiaDevice::GetLastError(std::uint32_t* error) {
  if (error == nullptr) return E_INVALIDARG;
  std::lock_guard lock(section_);
  *error = lastError_;
  return S_OK;
}

HRESULT VelmoraWiaDevice::GetLastErrorInfo(STI_ERROR_INFO* info) {
  if (info == nullptr) return E_INVALIDARG;
  std::lock_guard lock(section_);
  const std::uint32_t error = lastError_;
  info->dwGenericError = error;
  info->dwVendorError = 0;
  std::u16string text = Utf8ToUtf16(SystemErrorText(error));
  // At most 254 characters, so the 255-slot array always keeps an ending 0 after the fill.
  if (text.size() > 254) text.resize(254);
  std::fill(std::begin(info->szExtendedErrorText), std::end(info->szExtendedErrorText), u'\0');
  std::copy(text.begin(), text.end(), info->szExtendedErrorText);
  return S_OK;
}

HRESULT VelmoraWiaDevice::LockDevice() {
  if (deviceLock_ == nullptr) return kNotReady;
  // An abandoned lock counts as acquired. Waiting kLockWait without getting it gives a lock
  // violation, which GetLastError then reports.
  switch (deviceLock_->Wait(kLockWait)) {
    case MutexWait::kAcquired:
    case MutexWait::kAbandoned:
      return S_OK;
    case MutexWait::kTimeout:
      lastError_ = kErrorLockViolation;
      return HresultFromWin32(kErrorLockViolation);
    case MutexWait::kFailed:
      break;
  }
  return E_FAIL;
}

HRESULT VelmoraWiaDevice::UnLockDevice() {
  if (deviceLock_ == nullptr || !deviceLock_->Release()) return E_FAIL;
  return S_OK;
}

HRESULT VelmoraWiaDevice::SetNotificationHandle(HANDLE event) {
  if (Usable(event)) {
    std::lock_guard lock(section_);
    notification_ = event;
    // A new handle drops any event published for the old one; before a successful Initialize, no
    // thread starts here.
    pendingEvent_ = GUID_NULL;
    if (initialised_) StartPolling();
    return S_OK;
  }
  // A null or invalid handle ends polling and drops any pending event.
  StopPolling();
  std::lock_guard lock(section_);
  pendingEvent_ = GUID_NULL;
  return S_OK;
}

void VelmoraWiaDevice::StartPolling() {
  // A thread whose Run has returned is replaced; one that is still running is kept.
  if (pollingThread_ != nullptr && !pollingThread_->Finished()) return;
  // Each thread gets a stop signal of its own.
  pollingThread_.reset();
  PollHost& host = *this;
  auto thread = std::make_unique<PollingThread>(host, config_, gate_);
  // When Start fails, pollingThread_ stays null and no polling runs.
  if (thread->Start()) pollingThread_ = std::move(thread);
}

bool VelmoraWiaDevice::StopPolling() {
  std::unique_ptr<PollingThread> thread;
  {
    std::lock_guard lock(section_);
    thread = std::move(pollingThread_);
  }
  if (thread == nullptr) return false;
  // Outside the section: the thread takes it to publish an event.
  thread->RequestStop();
  thread->Join();
  return true;
}

HRESULT VelmoraWiaDevice::GetNotificationData(STINOTIFY* notify) {
  std::lock_guard lock(section_);
  // The pending check comes first, so with nothing pending the answer is ERROR_NO_MORE_ITEMS even
  // for a null notify.
  if (pendingEvent_ == GUID_NULL) return ERROR_NO_MORE_ITEMS_RESULT;
  if (notify == nullptr) return E_INVALIDARG;
  notify->dwSize = sizeof(STINOTIFY);
  notify->guidNotificationCode = pendingEvent_;
  std::fill(std::begin(notify->abNotificationData), std::end(notify->abNotificationData), 0);
  // Reading consumes the event; a second call finds none.
  pendingEvent_ = GUID_NULL;
  return S_OK;
}

void VelmoraWiaDevice::SetPendingEvent(const GUID& event) {
  std::lock_guard lock(section_);
  // Overwrites any event not yet fetched, so only the latest one is kept.
  pendingEvent_ = event;
}

void VelmoraWiaDevice::SignalNotification() {
  HANDLE handle;
  {
    std::lock_guard lock(section_);
    handle = notification_;
  }
  // The copy is taken under the section and set outside it.
  if (Usable(handle)) handle->Set();
}

}  // namespace korvane::stidriver
