// The entry points through which the component model loads, creates,
// registers and unloads Tavlin.
#include <new>

#include "formatter/tavliner.hpp"
#include "platform/common/component_registry.hpp"

namespace korvane::formatter {
namespace {

using namespace korvane::platform;

// Creates Tavliner objects and hands them out through ServeDispatch; the single static g_factory
// serves every DllGetClassObject call.
class TavlinerFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(const GUID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is a static object: it is not counted.
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // With an outer object nothing is created, since aggregation is refused.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // No exception may cross into the program.
    Tavliner* tavliner = nullptr;
    try {
      tavliner = new Tavliner();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
    // The system's clients get the object in the shape they speak.
    const HRESULT hr = ServeDispatch(tavliner, kTavlinerMembers, iid, object);
    // The factory keeps no reference of its own: the one from construction is released whatever hr
    // reports.
    tavliner->Release();
    return hr;
  }

  HRESULT LockServer(bool lock) override {
    // serverLocks counts LockServer calls up and down; DllCanUnloadNow refuses while it is above
    // zero.
    lock ? ++Tavliner::serverLocks : --Tavliner::serverLocks;
    return S_OK;
  }
};

TavlinerFactory g_factory;

}  // namespace
}  // namespace korvane::formatter

using namespace korvane::platform;
using korvane::formatter::CLSID_Tavliner;
using korvane::formatter::kTavlinerProgId;
using korvane::formatter::Tavliner;

// C linkage and default visibility let the loader find these functions by their plain names.
#define KORVANE_EXPORT extern "C" __attribute__((visibility("default")))

KORVANE_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Only the Tavliner class is served; any other class id fails before the factory is asked.
  if (clsid != CLSID_Tavliner) return CLASS_E_CLASSNOTAVAILABLE;
  return korvane::formatter::g_factory.QueryInterface(iid, object);
}

KORVANE_EXPORT HRESULT DllCanUnloadNow() {
  // Unloading is allowed only when no Tavliner object lives and no lock is held; otherwise
  // S_FALSE.
  return Tavliner::liveObjects == 0 && Tavliner::serverLocks == 0 ? S_OK : S_FALSE;
}

KORVANE_EXPORT HRESULT DllRegisterServer() {
  // A pointer to code inside this module is what ModulePath is given to find the module's file.
  return RegisterClass(CLSID_Tavliner, kTavlinerProgId,
                       ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

KORVANE_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterClass(CLSID_Tavliner, kTavlinerProgId);
}
