#include "platform/common/component_registry.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/common/file_replace.hpp"
#include "platform/common/log.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadFirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

// "key=value" lines of a class file.
std::map<std::string, std::string> ReadKeyValues(const fs::path& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

// A ProgID names a file, so it must not climb out of the registry folder.
bool IsSafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Libraries stay loaded for the life of the process, as the component model
// keeps them until it is told to free unused ones. `error` gets dlerror()'s
// text when the library does not load.
void* LoadLibraryOnce(const fs::path& library, std::string& error) {
  static std::mutex mutex;
  static std::map<fs::path, void*> loaded;
  std::lock_guard lock(mutex);
  const auto hit = loaded.find(library);
  if (hit != loaded.end()) return hit->second;
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "cannot load " + library.string();
    return nullptr;
  }
  loaded.emplace(library, handle);
  return handle;
}

std::string RootList() {
  std::string list;
  for (const fs::path& root : RegistryRoots())
    list += (list.empty() ? "" : ", ") + root.string();
  return list;
}

// The steps of CreateInstanceByProgId; `why` says what failed.
HRESULT CreateInstance(const std::string& progId, const GUID& iid, void** object,
                       std::string& why) {
  const auto clsid = ClassIdFromProgId(progId);
  if (!clsid) {
    why = "no entry in " + RootList();
    return CO_E_CLASSSTRING;
  }
  const auto library = LibraryOfClass(*clsid);
  if (!library) {
    why = "no library recorded for " + ToString(*clsid) + " in " + RootList();
    return REGDB_E_CLASSNOTREG;
  }
  void* handle = LoadLibraryOnce(*library, why);
  if (handle == nullptr) return CO_E_DLLNOTFOUND;
  const auto getClassObject =
      reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    why = library->string() + " exports no DllGetClassObject";
    return CO_E_ERRORINDLL;
  }

  ComPtr<IClassFactory> factory;
  HRESULT hr = getClassObject(*clsid, IID_IClassFactory, factory.Receive());
  if (Succeeded(hr) && !factory) hr = E_FAIL;
  if (Failed(hr)) {
    why = library->string() + " has no class factory for " + ToString(*clsid);
    return hr;
  }
  hr = factory->CreateInstance(nullptr, iid, object);
  if (Failed(hr)) why = "the class factory of " + library->string() + " refused the instance";
  return hr;
}

}  // namespace

std::vector<fs::path> RegistryRoots() {
  if (const char* override = std::getenv("KORVANE_REGISTRY"); override != nullptr && *override) {
    return {override};
  }
  std::vector<fs::path> roots;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data) {
    roots.push_back(fs::path(data) / "korvane" / "registry");
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    roots.push_back(fs::path(home) / ".local" / "share" / "korvane" / "registry");
  }
  roots.push_back("/etc/korvane/registry");
  return roots;
}

std::optional<GUID> ClassIdFromProgId(const std::string& progId) {
  if (!IsSafeName(progId)) return std::nullopt;
  for (const fs::path& root : RegistryRoots()) {
    if (const auto line = ReadFirstLine(root / "progid" / progId)) {
      if (const auto clsid = ParseGuid(*line)) return clsid;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> LibraryOfClass(const GUID& clsid) {
  for (const fs::path& root : RegistryRoots()) {
    const auto values = ReadKeyValues(root / "clsid" / ToString(clsid));
    const auto library = values.find("library");
    if (library != values.end() && !library->second.empty()) return fs::path(library->second);
  }
  return std::nullopt;
}

HRESULT RegisterClass(const GUID& clsid, const std::string& progId, const fs::path& library) {
  if (!IsSafeName(progId)) return E_INVALIDARG;
  const fs::path root = RegistryRoots().front();
  std::error_code error;
  fs::create_directories(root / "progid", error);
  fs::create_directories(root / "clsid", error);
  const std::string classText =
      "library=" + fs::absolute(library).string() + "\nprogid=" + progId + "\n";
  if (!ReplaceFileContent(root / "clsid" / ToString(clsid), classText) ||
      !ReplaceFileContent(root / "progid" / progId, ToString(clsid) + "\n")) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT UnregisterClass(const GUID& clsid, const std::string& progId) {
  if (!IsSafeName(progId)) return E_INVALIDARG;
  const fs::path root = RegistryRoots().front();
  std::error_code error;
  fs::remove(root / "progid" / progId, error);
  fs::remove(root / "clsid" / ToString(clsid), error);
  const bool gone =
      !fs::exists(root / "progid" / progId) && !fs::exists(root / "clsid" / ToString(clsid));
  return gone ? S_OK : SELFREG_E_CLASS;
}

HRESULT CreateInstanceByProgId(const std::string& progId, const GUID& iid, void** object,
                               std::string* why) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  std::string detail;
  const HRESULT hr = CreateInstance(progId, iid, object, detail);
  if (Failed(hr)) {
    std::string reason = DescribeResult(hr);
    if (!detail.empty()) reason += ": " + detail;
    Log(LogLevel::kError, "cannot create \"" + progId + "\": " + reason);
    if (why != nullptr) *why = std::move(reason);
  }
  return hr;
}

fs::path ModulePath(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code error;
  const fs::path path = fs::canonical(info.dli_fname, error);
  return error ? fs::path(info.dli_fname) : path;
}

fs::path ModuleFolder(const void* address) {
  return ModulePath(address).parent_path();
}

}  // namespace korvane::platform
