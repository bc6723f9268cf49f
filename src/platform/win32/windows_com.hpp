// The Windows component-model headers beside our own component model: the
// Windows result codes and RegisterClass are macros there, which would
// rewrite our declarations of the same names, so they are taken away after
// the Windows headers (our constants carry the same values). Windows' own
// types stay reachable as ::GUID, ::IDispatch, ::HRESULT.
#pragma once

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#undef S_OK
#undef S_FALSE
#undef E_NOINTERFACE
#undef E_POINTER
#undef E_FAIL
#undef E_OUTOFMEMORY
#undef E_INVALIDARG
#undef CLASS_E_NOAGGREGATION
#undef CLASS_E_CLASSNOTAVAILABLE
#undef REGDB_E_CLASSNOTREG
#undef SELFREG_E_CLASS
#undef CO_E_CLASSSTRING
#undef CO_E_ERRORINDLL
#undef CO_E_DLLNOTFOUND
#undef DISP_E_MEMBERNOTFOUND
#undef DISP_E_BADPARAMCOUNT
#undef RegisterClass
#undef UnregisterClass

#include "platform/common/component.hpp"

namespace korvane::platform {

// Our GUID and Windows' have one layout.
static_assert(sizeof(GUID) == sizeof(::GUID));
inline const ::GUID& WindowsGuid(const GUID& guid) {
  return reinterpret_cast<const ::GUID&>(guid);
}
inline const GUID& OurGuid(const ::GUID& guid) {
  return reinterpret_cast<const GUID&>(guid);
}

// The registry key of the classes, per user (HKCU\Software\Classes) where
// registration writes, merged with the machine's (HKEY_CLASSES_ROOT) where
// lookups read.
inline constexpr wchar_t kUserClasses[] = L"Software\\Classes";

}  // namespace korvane::platform
