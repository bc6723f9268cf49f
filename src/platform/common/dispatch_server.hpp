// Handing an object with a dispatch interface to the system's clients. On
// Windows they speak the system's IDispatch, late-bound by member name
// (scripts) or by member id, with VARIANT arguments; elsewhere our
// interface is what they speak.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/common/component.hpp"

namespace korvane::platform {

// A member of a dispatch interface, as clients name it.
struct DispatchMember {
  const char16_t* name;
  std::int32_t id;
};

// Gives the client `object` as the interface `iid` it asked for (AddRef'd
// into `out`); `members` must outlive the object. E_NOINTERFACE for an
// interface the object does not have.
HRESULT ServeDispatch(IDispatch* object, std::span<const DispatchMember> members, const GUID& iid,
                      void** out);

}  // namespace korvane::platform
