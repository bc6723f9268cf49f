// Between our dispatch interface and Windows' IDispatch: a component of the
// system called through ours (the client side), and an object of ours
// handed to the system's clients (the server side).
#pragma once

#include <span>

#include "platform/common/dispatch_server.hpp"
#include "platform/win32/windows_com.hpp"

namespace korvane::platform {

// Takes over the reference to `dispatch`; calls by member id become
// IDispatch::Invoke with the arguments as strings (BSTR) and the result
// read as a string.
IDispatch* WrapDispatch(::IDispatch* dispatch);

}  // namespace korvane::platform
