// Tavlin's one creatable class: ProgID "Tavlin.Tavliner", dispatch
// interface _Tavliner.
#pragma once

#include <atomic>

#include "platform/common/component.hpp"
#include "platform/common/dispatch_server.hpp"

namespace korvane::formatter {

inline constexpr char kTavlinerProgId[] = "Tavlin.Tavliner";
inline constexpr platform::GUID CLSID_Tavliner{
    0x7A3F2C61, 0x4E0B, 0x4D8A, {0x9B, 0x1E, 0x5C, 0x2D, 0x7F, 0x80, 0xA9, 0x14}};
inline constexpr platform::GUID IID__Tavliner{
    0x7A3F2C62, 0x4E0B, 0x4D8A, {0x9B, 0x1E, 0x5C, 0x2D, 0x7F, 0x80, 0xA9, 0x14}};

// Member ids of _Tavliner.
enum TavlinerMember : std::int32_t {
  kSetMRZData = 0x60030008,
  kSetBGCarData = 0x60030011,
  kRuPassword = 0x60030012,
  kGetMRZResult = 0x60030018,
};

// The members by the names late-bound clients (scripts) call them.
inline constexpr platform::DispatchMember kTavlinerMembers[] = {
    {u"SetMRZData", kSetMRZData},
    {u"SetBGCarData", kSetBGCarData},
    {u"RuPassword", kRuPassword},
    {u"GetMRZResult", kGetMRZResult},
};

// How many arguments a member takes; 0 for no member of _Tavliner.
constexpr size_t ArgumentCount(std::int32_t memberId) {
  switch (memberId) {
    case kSetMRZData:
    case kGetMRZResult:
      return 5;
    case kSetBGCarData:
      return 9;
    case kRuPassword:
      return 10;
    default:
      return 0;
  }
}

class Tavliner final : public platform::IDispatch {
 public:
  // Reads Options.ini and codes.txt into the thread's state.
  Tavliner();

  platform::HRESULT QueryInterface(const platform::GUID& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  platform::HRESULT Invoke(std::int32_t memberId, std::span<const std::u16string> args,
                           std::u16string* result) override;

  // Live objects and server locks, for DllCanUnloadNow.
  static std::atomic<long> liveObjects;
  static std::atomic<long> serverLocks;

 private:
  ~Tavliner();
  std::atomic<std::uint32_t> references_{1};
};

}  // namespace korvane::formatter
