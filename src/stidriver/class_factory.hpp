// VelmoraWiaDeviceClassFactory: makes device objects for the service.
#pragma once

#include <atomic>

#include "platform/common/component.hpp"

namespace korvane::stidriver {

class VelmoraWiaDeviceClassFactory final : public platform::IClassFactory {
 public:
  VelmoraWiaDeviceClassFactory() { ++liveFactories; }

  platform::HRESULT QueryInterface(const platform::GUID& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::GUID& iid,
                                   void** object) override;
  platform::HRESULT LockServer(bool lock) override;

  // What keeps the library in use, for DllCanUnloadNow.
  static std::atomic<long> liveFactories;
  static std::atomic<long> serverLocks;

 private:
  ~VelmoraWiaDeviceClassFactory() { --liveFactories; }
  // The service uses a factory from one thread.
  std::uint32_t references_ = 1;
};

}  // namespace korvane::stidriver
