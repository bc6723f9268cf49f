/*
 * Keeps a file-based class registry for the component model. Under each root, "progid/<name>"
 * holds a class id on its first line, and "clsid/<id>" holds key=value lines giving the library
 * and the ProgID. Lookups walk the roots in order and take the first hit. Registering,
 * unregistering and listing touch only the first root. Creating an object goes from ProgID to
 * class id to library, loads the library with dlopen, and asks its DllGetClassObject for a class
 * factory. Each failure is logged, and its text is handed back through an optional out string.
 */
#include "platform/common/component_registry.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/common/file_replace.hpp"
#include "platform/common/log.hpp"
#include "platform/common/program_folders.hpp"
#include "platform/posix/library_extent.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadFirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  // A missing or empty file gives nullopt, and any lines after the first are ignored.
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

// "key=value" lines of a class file.
std::map<std::string, std::string> ReadKeyValues(const fs::path& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    // A line without '=' is skipped, a value keeps any later '=' signs, and a repeated key keeps
    // its last value.
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

// A ProgID names a file, so it must not climb out of the registry folder.
bool IsSafeName(const std::string& name) {
  // Empty, "." or ".." would name a folder, and a slash would reach another path. An embedded NUL
  // would cut the name short at the system call.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Libraries stay loaded for the life of the process, as the component model
// keeps them until it is told to free unused ones. `error` gets dlerror()'s
// text when the library does not load.
void* LoadLibraryOnce(const fs::path& library, std::string& error) {
  static std::mutex mutex;
  // The cache is keyed by the path as given, so two spellings of one library are separate entries.
  static std::map<fs::path, void*> loaded;
  std::lock_guard lock(mutex);
  const auto hit = loaded.find(library);
  if (hit != loaded.end()) return hit->second;
  // A file that fails this check never reaches dlopen, and nothing is cached, so a later call
  // checks it again.
  if (!LoadableSegmentsInFile(library, error)) return nullptr;
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    // dlerror can return null, in which case the text names the library instead.
    error = reason != nullptr ? reason : "cannot load " + library.string();
    return nullptr;
  }
  // Only successful loads are cached, so a library that failed is tried again on each call.
  loaded.emplace(library, handle);
  return handle;
}

std::string RootList() {
  std::string list;
  for (const fs::path& root : RegistryRoots())
    list += (list.empty() ? "" : ", ") + root.string();
  return list;
}

// Logs a failure of creating `progId`'s objects and hands its text to `why`.
HRESULT Fail(const std::string& progId, HRESULT hr, const std::string& detail, std::string* why) {
  std::string reason = DescribeResult(hr);
  if (!detail.empty()) reason += ": " + detail;
  Log(LogLevel::kError, "cannot create \"" + progId + "\": " + reason);
  if (why != nullptr) *why = std::move(reason);
  return hr;
}

}  // namespace

std::vector<fs::path> RegistryRoots() {
  // A non-empty KORVANE_REGISTRY replaces both roots, while an empty value is ignored.
  if (const char* override = std::getenv("KORVANE_REGISTRY"); override != nullptr && *override) {
    return {override};
  }
  std::vector<fs::path> roots;
  // The same data folder as the program folder's: a relative XDG_DATA_HOME
  // is ignored by both, so a registration made before the program enters
  // its folder is found after.
  if (const auto data = UserDataFolder()) roots.push_back(*data / "korvane" / "registry");
  // The system root comes last, so a user's registration of the same ProgID or class id shadows
  // it.
  roots.push_back("/etc/korvane/registry");
  return roots;
}

std::optional<GUID> ClassIdFromProgId(const std::string& progId) {
  if (!IsSafeName(progId)) return std::nullopt;
  for (const fs::path& root : RegistryRoots()) {
    if (const auto line = ReadFirstLine(root / "progid" / progId)) {
      // A first line that is not a GUID does not end the search; the next root is tried.
      if (const auto clsid = ParseGuid(*line)) return clsid;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> LibraryOfClass(const GUID& clsid) {
  for (const fs::path& root : RegistryRoots()) {
    const auto values = ReadKeyValues(root / "clsid" / ToString(clsid));
    const auto library = values.find("library");
    // A class file with no library key, or an empty one, lets a later root answer.
    if (library != values.end() && !library->second.empty()) return fs::path(library->second);
  }
  return std::nullopt;
}

HRESULT RegisterClass(const GUID& clsid, const std::string& progId, const fs::path& library) {
  if (!IsSafeName(progId)) return E_INVALIDARG;
  // Writes go only to the first root: the override, or else the user's root when one exists.
  // RegistryRoots always returns at least one root, so front() is valid.
  const fs::path root = RegistryRoots().front();
  std::error_code error;
  // Errors here are ignored, because a folder that could not be made shows up as a failed write
  // below.
  fs::create_directories(root / "progid", error);
  fs::create_directories(root / "clsid", error);
  // The library is stored as an absolute path, so later lookups do not depend on the current
  // folder.
  const std::string classText =
      "library=" + fs::absolute(library).string() + "\nprogid=" + progId + "\n";
  // The class file is written before the ProgID file, so a new ProgID never points at a class file
  // not yet written.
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
  // Success is judged by absence rather than by remove's result, so unregistering an entry that is
  // already gone succeeds.
  const bool gone =
      !fs::exists(root / "progid" / progId) && !fs::exists(root / "clsid" / ToString(clsid));
  return gone ? S_OK : SELFREG_E_CLASS;
}

std::vector<RegisteredClass> RegisteredClasses() {
  std::vector<RegisteredClass> classes;
  std::error_code error;
  // A missing folder sets `error` and gives an empty range, so the list is empty. A file whose
  // name is not a GUID is skipped.
  for (const auto& entry : fs::directory_iterator(RegistryRoots().front() / "clsid", error)) {
    const auto clsid = ParseGuid(entry.path().filename().string());
    if (!clsid) continue;
    const auto values = ReadKeyValues(entry.path());
    const auto library = values.find("library");
    const auto progId = values.find("progid");
    // A missing progid or library key gives an empty string rather than dropping the class.
    classes.push_back({*clsid, progId != values.end() ? progId->second : "",
                       library != values.end() ? library->second : ""});
  }
  return classes;
}

HRESULT CallSelfRegistration(const fs::path& library, bool unregister, std::string* why) {
  std::string error;
  void* handle = LoadLibraryOnce(library, error);
  if (handle == nullptr) {
    if (why != nullptr) *why = error;
    return CO_E_DLLNOTFOUND;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  const auto call = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
  // dlsym gives null when the library exports no such symbol, which is reported as an error in the
  // library.
  if (call == nullptr) {
    if (why != nullptr) *why = library.string() + " exports no " + entry;
    return CO_E_ERRORINDLL;
  }
  // The entry point's own HRESULT is returned, whether it is a success or a failure.
  const HRESULT hr = call();
  if (Failed(hr) && why != nullptr)
    *why = library.string() + ": " + entry + " failed with " + DescribeResult(hr);
  return hr;
}

HRESULT ComponentClass::Load(const std::string& progId, ComponentClass& loaded, std::string* why) {
  const auto clsid = ClassIdFromProgId(progId);
  // Each step fails with its own result code: CO_E_CLASSSTRING, REGDB_E_CLASSNOTREG,
  // CO_E_DLLNOTFOUND or CO_E_ERRORINDLL.
  if (!clsid) return Fail(progId, CO_E_CLASSSTRING, "no entry in " + RootList(), why);
  const auto library = LibraryOfClass(*clsid);
  if (!library) {
    return Fail(progId, REGDB_E_CLASSNOTREG,
                "no library recorded for " + ToString(*clsid) + " in " + RootList(), why);
  }
  std::string error;
  void* handle = LoadLibraryOnce(*library, error);
  if (handle == nullptr) return Fail(progId, CO_E_DLLNOTFOUND, error, why);
  const auto getClassObject =
      reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    return Fail(progId, CO_E_ERRORINDLL, library->string() + " exports no DllGetClassObject", why);
  }
  // `loaded` is filled only after every step succeeds, so on failure it keeps what it held before.
  loaded.progId_ = progId;
  loaded.clsid_ = *clsid;
  loaded.library_ = *library;
  // The folder is that of the file that holds DllGetClassObject, as dladdr reports it.
  loaded.folder_ = ModuleFolder(reinterpret_cast<const void*>(getClassObject));
  loaded.getClassObject_ = getClassObject;
  return S_OK;
}

HRESULT ComponentClass::CreateInstance(const GUID& iid, void** object, std::string* why) const {
  // *object is nulled first, so the early failures below leave the caller a null pointer.
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // A default-constructed class, or one whose Load failed, has no entry point.
  if (getClassObject_ == nullptr) return Fail(progId_, E_FAIL, "the class is not loaded", why);
  ComPtr<IClassFactory> factory;
  HRESULT hr = getClassObject_(clsid_, IID_IClassFactory, factory.Receive());
  // A factory that reports success but gives no pointer is treated as a failure, so the call
  // through `factory` below never uses null.
  if (Succeeded(hr) && !factory) hr = E_FAIL;
  if (Failed(hr)) {
    return Fail(progId_, hr, library_.string() + " has no class factory for " + ToString(clsid_),
                why);
  }
  hr = factory->CreateInstance(nullptr, iid, object);
  if (Failed(hr)) {
    return Fail(progId_, hr, "the class factory of " + library_.string() + " refused the instance",
                why);
  }
  return hr;
}

HRESULT GetClassObjectFromLibrary(const fs::path& library, const GUID& clsid, const GUID& iid,
                                  void** object, std::string* why) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const std::string name = ToString(clsid);
  std::string error;
  void* handle = LoadLibraryOnce(library, error);
  if (handle == nullptr) return Fail(name, CO_E_DLLNOTFOUND, error, why);
  const auto getClassObject =
      reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (getClassObject == nullptr)
    return Fail(name, CO_E_ERRORINDLL, library.string() + " exports no DllGetClassObject", why);
  // This asks the library directly for the class object, with no registry lookup.
  const HRESULT hr = getClassObject(clsid, iid, object);
  if (Failed(hr)) return Fail(name, hr, library.string() + " gave no class object", why);
  return hr;
}

HRESULT CreateInstanceByProgId(const std::string& progId, const GUID& iid, void** object,
                               std::string* why) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ComponentClass loaded;
  const HRESULT hr = ComponentClass::Load(progId, loaded, why);
  // The class is looked up again on each call, while the library stays loaded from its first load.
  return Failed(hr) ? hr : loaded.CreateInstance(iid, object, why);
}

fs::path ModulePath(const void* address) {
  Dl_info info{};
  // An address outside every loaded object gives an empty path, and thus an empty ModuleFolder.
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  // The path the library was loaded by, with its symbolic links kept: a
  // folder that links to an installed library (a user's program folder) is
  // that library's own folder for whoever loaded it through the link.
  std::error_code error;
  const fs::path path = fs::absolute(info.dli_fname, error);
  // If fs::absolute fails, the name is kept as dladdr gave it.
  return error ? fs::path(info.dli_fname) : path.lexically_normal();
}

fs::path ModuleFolder(const void* address) {
  return ModulePath(address).parent_path();
}

}  // namespace korvane::platform
