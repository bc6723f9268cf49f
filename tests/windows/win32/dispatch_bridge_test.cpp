// Our dispatch interface through Windows' IDispatch and back: what a
// script or CoCreateInstance client sees of an object we serve, and what
// our binding sees of a component it calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/com_dispatch.hpp"

namespace korvane::platform {
namespace {

constexpr std::int32_t kJoin = 0x60030018;
constexpr DispatchMember kMembers[] = {{u"Join", kJoin}};

// Joins its arguments with "|" and counts its references.
class JoinObject final : public IDispatch {
 public:
  HRESULT QueryInterface(const GUID& iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      AddRef();
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++references; }
  std::uint32_t Release() override { return --references; }
  HRESULT Invoke(std::int32_t memberId, std::span<const std::u16string> args,
                 std::u16string* result) override {
    if (memberId != kJoin) return DISP_E_MEMBERNOTFOUND;
    std::u16string joined;
    for (size_t i = 0; i < args.size(); ++i)
      joined += (i == 0 ? u"" : u"|") + args[i];
    if (result != nullptr) *result = joined;
    return S_OK;
  }
  std::uint32_t references = 1;
};

::IDispatch* Serve(JoinObject& object) {
  void* served = nullptr;
  EXPECT_EQ(ServeDispatch(&object, kMembers, IID_IDispatch, &served), S_OK);
  return static_cast<::IDispatch*>(served);
}

TEST(DispatchBridge, ScriptsFindMembersByNameInAnyCase) {
  JoinObject object;
  ::IDispatch* served = Serve(object);
  struct Case {
    const wchar_t* name;
    DISPID id;
    ::HRESULT hr;
  };
  for (const Case& c : {Case{L"Join", kJoin, 0}, Case{L"JOIN", kJoin, 0}, Case{L"join", kJoin, 0},
                        Case{L"Joint", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
                        Case{L"", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME}}) {
    LPOLESTR name = const_cast<LPOLESTR>(c.name);
    DISPID id = 0;
    EXPECT_EQ(served->GetIDsOfNames(::IID_NULL, &name, 1, 0, &id), c.hr) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
  served->Release();
  EXPECT_EQ(object.references, 1u) << "the served object keeps no reference of its own";
}

// A careless client's malformed calls are refused, not followed into null
// pointers.
TEST(DispatchBridge, MalformedCallsAreRefused) {
  JoinObject object;
  ::IDispatch* served = Serve(object);
  DISPID ids[2] = {0, 0};
  LPOLESTR nullName = nullptr;
  EXPECT_EQ(served->GetIDsOfNames(::IID_NULL, &nullName, 1, 0, ids), E_POINTER);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Join"), nullptr};
  EXPECT_EQ(served->GetIDsOfNames(::IID_NULL, names, 2, 0, ids), E_POINTER)
      << "a null argument name";

  struct Case {
    const char* what;
    DISPPARAMS params;
    ::HRESULT hr;
  };
  DISPID named = 0;
  for (const Case& c :
       {Case{"arguments counted but not given", {nullptr, nullptr, 2, 0}, DISP_E_BADPARAMCOUNT},
        Case{"a named argument", {nullptr, &named, 1, 1}, DISP_E_NONAMEDARGS},
        Case{"no arguments at all", {nullptr, nullptr, 0, 0}, S_OK}}) {
    DISPPARAMS params = c.params;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(
        served->Invoke(kJoin, ::IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
        c.hr)
        << c.what;
    VariantClear(&result);
  }
  EXPECT_EQ(
      served->Invoke(kJoin, ::IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
      E_POINTER)
      << "no parameters";
  served->Release();
}

// Scripts pass their variables by reference and the system passes the
// arguments last to first: the object gets them as values, first to last.
TEST(DispatchBridge, ArgumentsArriveInOrderWhateverTheirVariantType) {
  JoinObject object;
  ::IDispatch* served = Serve(object);
  VARIANT byValue;
  VariantInit(&byValue);
  byValue.vt = VT_BSTR;
  byValue.bstrVal = SysAllocString(L"Ж1");
  VARIANT referenced;
  VariantInit(&referenced);
  referenced.vt = VT_BSTR;
  referenced.bstrVal = SysAllocString(L"two");
  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_BYREF | VT_VARIANT;
  byReference.pvarVal = &referenced;
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 3;
  VARIANT empty;
  VariantInit(&empty);
  VARIANT args[] = {empty, number, byReference, byValue};  // last to first
  DISPPARAMS params{args, nullptr, 4, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(
      served->Invoke(kJoin, ::IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), 0);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::wstring(result.bstrVal), L"Ж1|two|3|");
  VariantClear(&result);
  VariantClear(&byValue);
  VariantClear(&referenced);

  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(
      served->Invoke(0x1234, ::IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
      static_cast<::HRESULT>(DISP_E_MEMBERNOTFOUND));
  served->Release();
}

// Our binding's view of a Windows component: the round trip through both
// bridges keeps the arguments, their order, the result and the failures.
TEST(DispatchBridge, ACallByMemberIdComesBackUnchanged) {
  JoinObject object;
  IDispatch* client = WrapDispatch(Serve(object));
  const std::u16string args[] = {u"", u"", u"P<UTO", u"L898<", u"Утопия"};
  std::u16string result;
  EXPECT_EQ(client->Invoke(kJoin, args, &result), S_OK);
  EXPECT_EQ(result, u"||P<UTO|L898<|Утопия");
  EXPECT_EQ(client->Invoke(0x1234, args, &result), DISP_E_MEMBERNOTFOUND);
  client->Release();
  EXPECT_EQ(object.references, 1u);
}

}  // namespace
}  // namespace korvane::platform
