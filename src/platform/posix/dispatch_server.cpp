#include "platform/common/dispatch_server.hpp"

namespace korvane::platform {

// Our clients speak our interface: the object serves them itself.
HRESULT ServeDispatch(IDispatch* object, std::span<const DispatchMember>, const GUID& iid,
                      void** out) {
  return object->QueryInterface(iid, out);
}

}  // namespace korvane::platform
