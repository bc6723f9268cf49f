/*
 * A class factory in the component model: it hands out itself as IUnknown or IClassFactory,
 * deletes itself when its count reaches zero, and builds VelmoraWiaDevice objects. Its static
 * counters tell whether the library is still in use.
 */
#include "stidriver/class_factory.hpp"

#include <new>

#include "stidriver/velmora_wia_device.hpp"

namespace korvane::stidriver {

using namespace korvane::platform;

std::atomic<long> VelmoraWiaDeviceClassFactory::liveFactories{0};
std::atomic<long> VelmoraWiaDeviceClassFactory::serverLocks{0};

HRESULT VelmoraWiaDeviceClassFactory::QueryInterface(const GUID& iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

std::uint32_t VelmoraWiaDeviceClassFactory::AddRef() {
  return ++references_;
}

std::uint32_t VelmoraWiaDeviceClassFactory::Release() {
  const std::uint32_t left = --references_;
  // Because of the delete, the object must not be touched after a Release that returns 0.
  if (left == 0) delete this;
  return left;
}

HRESULT VelmoraWiaDeviceClassFactory::CreateInstance(IUnknown* outer, const GUID& iid,
                                                     void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (iid != IID_IStiUSD && iid != IID_IUnknown) return E_NOINTERFACE;
  // An outer object may only obtain the inner object's IUnknown.
  if (outer != nullptr && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  VelmoraWiaDevice* device = new (std::nothrow) VelmoraWiaDevice(outer);
  if (device == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = device->NonDelegatingQueryInterface(iid, object);
  device->NonDelegatingRelease();
  return hr;
}

HRESULT VelmoraWiaDeviceClassFactory::LockServer(bool lock) {
  // Each true adds one and each false takes one.
  lock ? ++serverLocks : --serverLocks;
  return S_OK;
}

}  // namespace korvane::stidriver
