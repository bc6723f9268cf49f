// The component registry: plain files that map a programmatic identifier
// (ProgID) to a class id and a class id to its library.
//
//   <root>/progid/Tavlin.Tavliner           {CLSID}
//   <root>/clsid/{CLSID}                    library=/path/libtavlin.so
//                                           progid=Tavlin.Tavliner
//
// Lookups try the user's registry ($XDG_DATA_HOME/korvane/registry, by
// default ~/.local/share/korvane/registry), then the system's
// (/etc/korvane/registry). KORVANE_REGISTRY names one folder to use instead
// of both, as tests do.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/component.hpp"

namespace korvane::platform {

// The folders searched, in order; registration writes into the first.
std::vector<std::filesystem::path> RegistryRoots();

std::optional<GUID> ClassIdFromProgId(const std::string& progId);
std::optional<std::filesystem::path> LibraryOfClass(const GUID& clsid);

// Records both mappings in the first registry folder; S_OK or SELFREG_E_CLASS.
HRESULT RegisterClass(const GUID& clsid, const std::string& progId,
                      const std::filesystem::path& library);
// Removes both mappings from the first registry folder; S_OK when they are gone.
HRESULT UnregisterClass(const GUID& clsid, const std::string& progId);

// A class recorded in a registry folder.
struct RegisteredClass {
  GUID clsid{};
  std::string progId;
  std::filesystem::path library;
  bool operator==(const RegisteredClass&) const = default;
};
// The classes recorded in the first registry folder, the one registration
// writes.
std::vector<RegisteredClass> RegisteredClasses();

// Loads `library` and lets it register its classes (DllRegisterServer) or
// remove them (DllUnregisterServer), as regsvr32 does; the library's result,
// or CO_E_DLLNOTFOUND / CO_E_ERRORINDLL with the cause in `why`.
HRESULT CallSelfRegistration(const std::filesystem::path& library, bool unregister,
                             std::string* why = nullptr);

// A class of a component library, found through the registry with its
// library loaded and its class factory entry found: ready to create
// objects, and its folder known before the first object is made.
class ComponentClass {
 public:
  // Finds and loads the class registered under `progId`. Fails as
  // CreateInstanceByProgId fails before it asks the component for anything
  // (CO_E_CLASSSTRING, REGDB_E_CLASSNOTREG, CO_E_DLLNOTFOUND,
  // CO_E_ERRORINDLL), logged, and with `why` as there.
  static HRESULT Load(const std::string& progId, ComponentClass& loaded,
                      std::string* why = nullptr);

  // The folder of the loaded library, the one the component sees as its own.
  const std::filesystem::path& Folder() const { return folder_; }

  // Creates an object of the class and asks it for `iid`; failures as
  // CreateInstanceByProgId's.
  HRESULT CreateInstance(const GUID& iid, void** object, std::string* why = nullptr) const;

 private:
  std::string progId_;
  GUID clsid_{};
  std::filesystem::path library_;
  std::filesystem::path folder_;
  DllGetClassObjectFn getClassObject_ = nullptr;
};

// Creates an object of the class registered under `progId` and asks it for
// `iid`. Each failure is a distinct result: CO_E_CLASSSTRING (no such
// ProgID), REGDB_E_CLASSNOTREG (class without a library), CO_E_DLLNOTFOUND
// (the library does not load), CO_E_ERRORINDLL (no DllGetClassObject), or the
// component's own refusal (CLASS_E_CLASSNOTAVAILABLE, E_NOINTERFACE, ...).
// A failure is logged with its cause (dlerror() for a library that does not
// load), and `why`, when given, receives the same text:
// "0x800401F8 (library not found or not loadable): /x/lib.so: cannot open...".
HRESULT CreateInstanceByProgId(const std::string& progId, const GUID& iid, void** object,
                               std::string* why = nullptr);

// Loads `library` (it stays loaded) and asks its DllGetClassObject for the
// class `clsid`, as the system does for a driver that names its library:
// the library's result, or CO_E_DLLNOTFOUND / CO_E_ERRORINDLL, logged and
// with the cause in `why`.
HRESULT GetClassObjectFromLibrary(const std::filesystem::path& library, const GUID& clsid,
                                  const GUID& iid, void** object, std::string* why = nullptr);

// The folder of the library that holds `address`, as the library was
// loaded: through a symbolic link, the link's folder.
std::filesystem::path ModuleFolder(const void* address);
std::filesystem::path ModulePath(const void* address);

}  // namespace korvane::platform
