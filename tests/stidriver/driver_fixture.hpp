// A scanner for the driver's tests: the simulated scanner on a socket in a
// temporary folder, which is also the user's runtime folder (so the named
// mutexes are the test's own), a parameters key beside it, and device
// objects made through the class factory and initialised on that scanner.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/common/registry_key.hpp"
#include "platform/common/text.hpp"
#include "scanner_sim.hpp"
#include "stidriver/class_factory.hpp"
#include "stidriver/sti_usd.hpp"
#include "support/temp_dir.hpp"

namespace korvane::stidriver::test {

inline constexpr GUID kScanEvent{
    0xA6C5A715, 0x8C6E, 0x11D2, {0x97, 0x7A, 0x00, 0x00, 0xF8, 0x7A, 0x92, 0x6F}};

class TestDeviceControl final : public IStiDeviceControl {
 public:
  explicit TestDeviceControl(std::string port) : port_(platform::Utf8ToUtf16(port)) {}
  HRESULT QueryInterface(const GUID&, void** object) override {
    *object = nullptr;
    return platform::E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override { return --references_; }
  HRESULT GetMyDevicePortName(char16_t* path, std::uint32_t maxChars) override {
    const std::size_t count = std::min<std::size_t>(port_.size(), maxChars - 1);
    std::copy_n(port_.begin(), count, path);
    path[count] = 0;
    return platform::S_OK;
  }
  // References the driver holds beyond the test's own.
  std::uint32_t HeldByDriver() const { return references_ - 1; }

 private:
  std::u16string port_;
  std::atomic<std::uint32_t> references_{1};
};

class DriverFixture : public ::testing::Test {
 protected:
  DriverFixture() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    savedRuntime_ = runtime != nullptr ? runtime : "";
    hadRuntime_ = runtime != nullptr;
    setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
  }
  ~DriverFixture() override {
    if (hadRuntime_) {
      setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

  // Polling on, the shortest debounce, and the scan button as "Event3".
  void WriteButtonParameters() {
    parameters_.SubKey("DeviceData").SetStringValue("Polling", "1");
    parameters_.SubKey("DeviceData").SetStringValue("DebounceTime", "500");
    const platform::RegistryKey event = parameters_.SubKey("Events").SubKey("Event3");
    event.SetStringValue("GUID", platform::ToString(kScanEvent));
    event.SetStringValue("", "Scan button");
  }

  // A new device object; null when the factory refuses.
  IStiUSD* NewDevice() {
    auto* factory = new VelmoraWiaDeviceClassFactory();
    void* object = nullptr;
    const HRESULT hr = factory->CreateInstance(nullptr, IID_IStiUSD, &object);
    factory->Release();
    EXPECT_EQ(hr, platform::S_OK);
    return static_cast<IStiUSD*>(object);
  }

  // A device object initialised on the scanner.
  IStiUSD* OpenDevice() {
    IStiUSD* device = NewDevice();
    EXPECT_EQ(device->Initialize(&control_, 0x0102, &parameters_), platform::S_OK);
    return device;
  }

  korvane::test::TempDir folder_;
  tools::ScannerSim scanner_{folder_ / "scanner.sock"};
  platform::RegistryKey parameters_{folder_ / "parameters"};
  TestDeviceControl control_{(folder_ / "scanner.sock").string()};

 private:
  std::string savedRuntime_;
  bool hadRuntime_ = false;
};

}  // namespace korvane::stidriver::test
