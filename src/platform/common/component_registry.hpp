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

// The folder of the library or program that holds `address`.
std::filesystem::path ModuleFolder(const void* address);
std::filesystem::path ModulePath(const void* address);

}  // namespace korvane::platform
