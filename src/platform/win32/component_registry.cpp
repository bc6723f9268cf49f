// The component model through Windows' own: ProgIDs and classes in the
// registry, in-process servers created by CoCreateInstance and called
// through their IDispatch by member id.
#include "platform/common/component_registry.hpp"

#include "platform/common/log.hpp"
#include "platform/common/utf8_paths.hpp"
#include "platform/win32/com_dispatch.hpp"
#include "platform/win32/win32_text.hpp"
#include "platform/win32/windows_com.hpp"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

HRESULT Fail(const std::string& progId, HRESULT hr, const std::string& detail, std::string* why) {
  std::string text = DescribeResult(hr);
  if (!detail.empty()) text += ": " + detail;
  Log(LogLevel::kError, "cannot create \"" + progId + "\": " + text);
  if (why != nullptr) *why = text;
  return hr;
}

// The calling thread enters the multithreaded apartment once: a thread that
// was in another state leaves it and enters again, the second result
// ignored.
void EnterApartment() {
  thread_local bool entered = false;
  if (entered) return;
  entered = true;
  if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) {
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
}

std::optional<std::wstring> ReadDefaultValue(const std::wstring& subKey) {
  wchar_t value[MAX_PATH * 2] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CLASSES_ROOT, subKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

std::wstring ClassKey(const GUID& clsid) {
  return L"CLSID\\" + WideFromUtf8(ToString(clsid));
}

bool SetValue(HKEY root, const std::wstring& subKey, const wchar_t* name,
              const std::wstring& value) {
  const std::wstring key = std::wstring(kUserClasses) + L"\\" + subKey;
  return RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void DeleteTree(HKEY root, const std::wstring& subKey) {
  const std::wstring key = std::wstring(kUserClasses) + L"\\" + subKey;
  RegDeleteTreeW(root, key.c_str());
  RegDeleteKeyW(root, key.c_str());
}

bool WriteClass(HKEY root, const GUID& clsid, const std::wstring& prog,
                const std::wstring& library) {
  const std::wstring id = WideFromUtf8(ToString(clsid));
  const std::wstring server = ClassKey(clsid) + L"\\InprocServer32";
  return SetValue(root, prog + L"\\CLSID", nullptr, id) &&
         SetValue(root, ClassKey(clsid), nullptr, prog) &&
         SetValue(root, ClassKey(clsid) + L"\\ProgID", nullptr, prog) &&
         SetValue(root, server, nullptr, library) &&
         // Created in the caller's apartment, whichever it is.
         SetValue(root, server, L"ThreadingModel", L"Both");
}

}  // namespace

std::optional<GUID> ClassIdFromProgId(const std::string& progId) {
  ::CLSID clsid{};
  if (CLSIDFromProgID(WideFromUtf8(progId).c_str(), &clsid) != S_OK) return std::nullopt;
  return OurGuid(clsid);
}

std::optional<fs::path> LibraryOfClass(const GUID& clsid) {
  const auto server = ReadDefaultValue(ClassKey(clsid) + L"\\InprocServer32");
  if (!server || server->empty()) return std::nullopt;
  return fs::path(*server);
}

HRESULT RegisterClass(const GUID& clsid, const std::string& progId, const fs::path& library) {
  const std::wstring prog = WideFromUtf8(progId);
  if (!WriteClass(HKEY_CURRENT_USER, clsid, prog, library.wstring())) return SELFREG_E_CLASS;
  // Windows merges the user's classes into the classes lookups read.
  if (LibraryOfClass(clsid) == library) return S_OK;
  // A system whose class lookups never see the user's classes (Wine) gets
  // the machine's entry too, or nothing could create the class.
  Log(LogLevel::kInfo, "the system does not look up the user's classes; " + progId +
                           " is registered for the machine as well");
  return WriteClass(HKEY_LOCAL_MACHINE, clsid, prog, library.wstring()) ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterClass(const GUID& clsid, const std::string& progId) {
  const std::wstring prog = WideFromUtf8(progId);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    // Only our own class's entries go from the machine's classes.
    if (root == HKEY_LOCAL_MACHINE) {
      const auto registered = ClassIdFromProgId(progId);
      if (!registered || *registered != clsid) break;
    }
    DeleteTree(root, prog);
    DeleteTree(root, ClassKey(clsid));
  }
  return S_OK;
}

HRESULT ComponentClass::Load(const std::string& progId, ComponentClass& loaded, std::string* why) {
  EnterApartment();
  const auto clsid = ClassIdFromProgId(progId);
  if (!clsid) return Fail(progId, CO_E_CLASSSTRING, "no such ProgID in the registry", why);
  const auto library = LibraryOfClass(*clsid);
  if (!library) {
    return Fail(progId, REGDB_E_CLASSNOTREG, "class " + ToString(*clsid) + " has no InprocServer32",
                why);
  }
  // The server is loaded here, before any object, so that its folder is
  // known to hold a component (Options.ini goes beside it); it stays loaded.
  HMODULE module = LoadLibraryExW(library->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    return Fail(progId, CO_E_DLLNOTFOUND,
                Utf8OfPath(*library) + ": " + WindowsErrorText(GetLastError()), why);
  }
  if (GetProcAddress(module, "DllGetClassObject") == nullptr) {
    return Fail(progId, CO_E_ERRORINDLL, Utf8OfPath(*library) + ": no DllGetClassObject", why);
  }
  loaded.progId_ = progId;
  loaded.clsid_ = *clsid;
  loaded.library_ = *library;
  loaded.folder_ = library->parent_path();
  return S_OK;
}

HRESULT ComponentClass::CreateInstance(const GUID& iid, void** object, std::string* why) const {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IDispatch) {
    // Our side speaks to components through their dispatch interface only.
    return Fail(progId_, E_NOINTERFACE, "only IDispatch is offered", why);
  }
  EnterApartment();
  ::IDispatch* dispatch = nullptr;
  const HRESULT hr =
      static_cast<HRESULT>(CoCreateInstance(WindowsGuid(clsid_), nullptr, CLSCTX_INPROC_SERVER,
                                            ::IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
  if (Failed(hr)) return Fail(progId_, hr, "CoCreateInstance", why);
  *object = static_cast<IDispatch*>(WrapDispatch(dispatch));
  return S_OK;
}

HRESULT CreateInstanceByProgId(const std::string& progId, const GUID& iid, void** object,
                               std::string* why) {
  ComponentClass component;
  if (const HRESULT hr = ComponentClass::Load(progId, component, why); Failed(hr)) return hr;
  return component.CreateInstance(iid, object, why);
}

fs::path ModulePath(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module))
    return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return fs::path(path);
    }
    path.resize(path.size() * 2);
  }
}

fs::path ModuleFolder(const void* address) {
  return ModulePath(address).parent_path();
}

}  // namespace korvane::platform
