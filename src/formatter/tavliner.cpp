/*
 * Implements the dispatch object that late-bound clients create to format and send document data.
 * The constructor loads the options and code tables into the formatter state that
 * ThreadFormatterState returns. Invoke rejects unknown member ids and wrong argument counts, then
 * hands the string arguments to the matching formatting step with that same state. Reference
 * counting decides when the object is deleted, and the static counters let the module tell whether
 * it may unload.
 */
#include "formatter/tavliner.hpp"

#include "formatter/formatter_state.hpp"
#include "formatter/instance_setup.hpp"
#include "formatter/mrz_result.hpp"
#include "formatter/supplied_data.hpp"
#include "platform/common/component_registry.hpp"

namespace korvane::formatter {

using platform::HRESULT;

std::atomic<long> Tavliner::liveObjects{0};
std::atomic<long> Tavliner::serverLocks{0};

// Paired with the decrement in the destructor, so liveObjects counts objects not yet deleted.
Tavliner::Tavliner() {
  ++liveObjects;
  // Options.ini and codes.txt live beside this library.
  SetUpInstance(platform::ModuleFolder(reinterpret_cast<const void*>(&ThreadFormatterState)),
                ThreadFormatterState());
}

Tavliner::~Tavliner() {
  --liveObjects;
}

HRESULT Tavliner::QueryInterface(const platform::GUID& iid, void** object) {
  if (object == nullptr) return platform::E_POINTER;
  // Every accepted interface gets the same IDispatch pointer with one added reference, which the
  // caller must Release.
  if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch || iid == IID__Tavliner) {
    *object = static_cast<platform::IDispatch*>(this);
    AddRef();
    return platform::S_OK;
  }
  *object = nullptr;
  return platform::E_NOINTERFACE;
}

std::uint32_t Tavliner::AddRef() {
  return ++references_;
}

std::uint32_t Tavliner::Release() {
  const std::uint32_t left = --references_;
  // `left` is taken from the decrement itself, so the member is not read after delete; references_
  // starts at 1 for the creator.
  if (left == 0) delete this;
  return left;
}

HRESULT Tavliner::Invoke(std::int32_t memberId, std::span<const std::u16string> args,
                         std::u16string* result) {
  // ArgumentCount returns 0 only for ids outside _Tavliner, so an unknown member and a wrong count
  // give different errors: kRuPassword with 9 arguments gives DISP_E_BADPARAMCOUNT.
  const size_t count = ArgumentCount(memberId);
  if (count == 0) return platform::DISP_E_MEMBERNOTFOUND;
  if (args.size() != count) return platform::DISP_E_BADPARAMCOUNT;
  FormatterState& state = ThreadFormatterState();
  // Every method succeeds; a step that fails (even by running out of
  // memory) leaves an empty text, and no exception reaches the caller.
  try {
    switch (memberId) {
      case kGetMRZResult:
      case kSetMRZData:
        // Both members take the same five arguments and differ only in whether the text is
        // returned or sent.
        FormatMrzResult(state, args[0], args[1], args[2], args[3], args[4],
                        memberId == kGetMRZResult ? DeliveryMode::kReturn : DeliveryMode::kSend);
        break;
      case kSetBGCarData:
        SendVehicleData(state, {args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                                args[7], args[8]});
        break;
      case kRuPassword:
        SendPassportData(state, {args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                                 args[7], args[8], args[9]});
        break;
    }
    if (memberId == kGetMRZResult && result != nullptr) *result = state.result;
  } catch (...) {
    // Only GetMRZResult clears the result, so a failed call never hands back the text of an
    // earlier one.
    if (memberId == kGetMRZResult) {
      state.result.clear();
      if (result != nullptr) result->clear();
    }
  }
  return platform::S_OK;
}

}  // namespace korvane::formatter
