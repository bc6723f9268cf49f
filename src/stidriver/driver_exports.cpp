// The two entry points of the driver library.
#include <new>

#include "stidriver/class_factory.hpp"
#include "stidriver/sti_usd.hpp"
#include "stidriver/velmora_wia_device.hpp"

using namespace korvane::platform;
using korvane::stidriver::CLSID_VelmoraWiaDevice;
using korvane::stidriver::VelmoraWiaDevice;
using korvane::stidriver::VelmoraWiaDeviceClassFactory;

#define QUENBRY_EXPORT extern "C" __attribute__((visibility("default")))

QUENBRY_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  if (object == nullptr || clsid != CLSID_VelmoraWiaDevice) return E_FAIL;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  auto* factory = new (std::nothrow) VelmoraWiaDeviceClassFactory();
  if (factory == nullptr) return E_OUTOFMEMORY;
  *object = static_cast<IClassFactory*>(factory);
  return S_OK;
}

// The library stays while a factory, a device object or a server lock
// lives: its code runs on the polling threads.
QUENBRY_EXPORT HRESULT DllCanUnloadNow() {
  return VelmoraWiaDeviceClassFactory::liveFactories == 0 &&
                 VelmoraWiaDeviceClassFactory::serverLocks <= 0 &&
                 VelmoraWiaDevice::liveObjects == 0
             ? S_OK
             : S_FALSE;
}
