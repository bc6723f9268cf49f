// The driver library as the service loads it: its two entry points, the
// class factory and the device object's identities.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/common/component.hpp"
#include "stidriver/sti_usd.hpp"

namespace korvane::stidriver::test {
namespace {

using namespace korvane::platform;

// Loads the built driver library afresh for each test and looks up its two exports. A missing
// library or symbol stops the test in SetUp, and TearDown unloads the library again.
class DriverLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves every symbol at load time, so an unresolved reference fails here with
    // dlerror's reason rather than later inside a call.
    handle_ = dlopen(KORVANE_BIN_DIR "/libquenbry.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    getClassObject_ = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle_, "DllGetClassObject"));
    canUnloadNow_ = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle_, "DllCanUnloadNow"));
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }

  // Gets the class factory through the exported entry point; the caller owns the returned
  // reference and must Release it.
  IClassFactory* Factory() {
    void* object = nullptr;
    EXPECT_EQ(getClassObject_(CLSID_VelmoraWiaDevice, IID_IClassFactory, &object), S_OK);
    return static_cast<IClassFactory*>(object);
  }

  void* handle_ = nullptr;
  DllGetClassObjectFn getClassObject_ = nullptr;
  DllCanUnloadNowFn canUnloadNow_ = nullptr;
};

// An aggregating object that counts the references forwarded to it.
class Outer final : public IUnknown {
 public:
  HRESULT QueryInterface(const GUID&, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++references; }
  std::uint32_t Release() override { return --references; }
  // Starts at 1 for the test's own reference, so a value of 1 after a test means every forwarded
  // AddRef was matched by a Release.
  std::uint32_t references = 1;
};

TEST_F(DriverLibrary, ExportsOnlyItsTwoEntryPoints) {
  // The registration entry points and a near-miss name must all be absent, so dlsym returns null
  // for each one.
  for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject2"})
    EXPECT_EQ(dlsym(handle_, name), nullptr) << name;
}

TEST_F(DriverLibrary, GetClassObjectAnswersOnlyItsClassAndTheFactoryInterfaces) {
  const GUID otherClass{0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  struct Case {
    const char* what;
    GUID clsid;
    GUID iid;
    bool outPointer;
    HRESULT result;
  };
  // Only the driver's own class, asked for IClassFactory or IUnknown, succeeds. Another class or a
  // null out pointer gives E_FAIL, and asking the entry point for the device interface gives
  // E_NOINTERFACE.
  const Case cases[] = {
      {"the factory", CLSID_VelmoraWiaDevice, IID_IClassFactory, true, S_OK},
      {"its identity", CLSID_VelmoraWiaDevice, IID_IUnknown, true, S_OK},
      {"another class", otherClass, IID_IClassFactory, true, E_FAIL},
      {"no out pointer", CLSID_VelmoraWiaDevice, IID_IClassFactory, false, E_FAIL},
      {"the device interface", CLSID_VelmoraWiaDevice, IID_IStiUSD, true, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeded with a non-null value so that the null-pointer check below cannot pass by accident.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject_(c.clsid, c.iid, c.outPointer ? &object : nullptr), c.result);
    if (c.result == S_OK) {
      ASSERT_NE(object, nullptr);
      // Release returning 0 shows that the entry point handed over exactly one reference.
      EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    }
  }
}

TEST_F(DriverLibrary, FactoryMakesDeviceObjectsAndRefusesAggregationOfTheDeviceInterface) {
  struct Case {
    const char* what;
    bool outer;
    GUID iid;
    HRESULT result;
  };
  // Aggregation is allowed only when IUnknown is asked for; an outer object with the device
  // interface is refused with CLASS_E_NOAGGREGATION. Every failed case must leave the out pointer
  // null.
  const Case cases[] = {
      {"the device interface", false, IID_IStiUSD, S_OK},
      {"the identity", false, IID_IUnknown, S_OK},
      {"aggregated, the identity", true, IID_IUnknown, S_OK},
      {"aggregated, the device interface", true, IID_IStiUSD, CLASS_E_NOAGGREGATION},
      {"another interface", false, IID_IClassFactory, E_NOINTERFACE},
  };
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outer outer;
    void* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(c.outer ? &outer : nullptr, c.iid, &object), c.result);
    if (c.result != S_OK) {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    // A live object keeps the library loaded, so DllCanUnloadNow reports S_FALSE.
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    // Once the object is gone, the outer count is back at 1, so the aggregated object gave back
    // every reference it forwarded.
    EXPECT_EQ(outer.references, 1u);
  }
  // The server lock outlives the factory. After the last factory reference goes, the library still
  // refuses to unload until a second factory calls LockServer(false).
  EXPECT_EQ(factory->LockServer(true), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);  // locked
  void* again = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_VelmoraWiaDevice, IID_IClassFactory, &again), S_OK);
  auto* second = static_cast<IClassFactory*>(again);
  EXPECT_EQ(second->LockServer(false), S_OK);
  second->Release();
  // With no object, factory or lock left, unloading is allowed.
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(DriverLibrary, AnAggregatedDeviceForwardsItsReferencesToTheOuterObject) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  Outer outer;
  void* inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &inner), S_OK);
  factory->Release();
  auto* identity = static_cast<IUnknown*>(inner);
  void* device = nullptr;
  // The identity answers the device interface and counts it on the outer object.
  ASSERT_EQ(identity->QueryInterface(IID_IStiUSD, &device), S_OK);
  EXPECT_EQ(outer.references, 2u);
  auto* usd = static_cast<IStiUSD*>(device);
  // Through the device interface, the outer object answers.
  void* asked = nullptr;
  // The device interface hands QueryInterface to Outer, which returns E_NOINTERFACE for
  // everything, so even the device interface itself is refused.
  EXPECT_EQ(usd->QueryInterface(IID_IStiUSD, &asked), E_NOINTERFACE);
  usd->Release();
  // Releasing the device interface brings the outer count back down to 1.
  EXPECT_EQ(outer.references, 1u);
  void* unknown = nullptr;
  EXPECT_EQ(identity->QueryInterface(IID_IClassFactory, &unknown), E_NOINTERFACE);
  // The inner identity refuses interfaces it does not have and rejects a null out pointer with
  // E_INVALIDARG.
  EXPECT_EQ(identity->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  // This Release takes the inner identity's own count to 0, and once it is gone the library may
  // unload.
  EXPECT_EQ(identity->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

}  // namespace
}  // namespace korvane::stidriver::test
