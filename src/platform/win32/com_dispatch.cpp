/*
 * Bridges this program's string-only dispatch interface and Windows' IDispatch in both directions.
 * ClientDispatch wraps a system IDispatch, passing string arguments as BSTR VARIANTs in reverse
 * order, logging any exception text and turning the answer back into a string. ServerDispatch
 * exposes one of our objects to COM clients, mapping names to ids by a case-insensitive search of
 * a given table and converting every VARIANT argument to text before our Invoke runs. Each holds a
 * reference to the object it wraps, released when its own count, which starts at one, reaches
 * zero.
 */
#include "platform/win32/com_dispatch.hpp"

#include <atomic>
#include <string>
#include <vector>

#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

// Inside a class derived from Windows' IDispatch, the bare name is Windows'.
using OurDispatch = korvane::platform::IDispatch;

// Owns one VARIANT, cleared on destruction so that whatever it ends up holding is freed on every
// return path; copying is forbidden because two owners would clear it twice.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* get() { return &value_; }

 private:
  VARIANT value_;
};

// A string result or argument, whatever type the other side gave it:
// references followed, numbers and dates as the system writes them.
bool VariantText(const VARIANT& from, std::u16string& text) {
  Variant copy;
  // VariantCopyInd follows a VT_BYREF reference into the owned copy, so the caller's VARIANT stays
  // unchanged; the copy is then converted in place, e.g. a VT_I4 of 42 becomes the text 42.
  if (FAILED(VariantCopyInd(copy.get(), const_cast<VARIANT*>(&from)))) return false;
  if (FAILED(VariantChangeType(copy.get(), copy.get(), 0, VT_BSTR))) return false;
  const BSTR bstr = copy.get()->bstrVal;
  text.assign(reinterpret_cast<const char16_t*>(bstr), SysStringLen(bstr));
  return true;
}

// Our side calling a component of the system.
class ClientDispatch final : public IDispatch {
 public:
  explicit ClientDispatch(::IDispatch* inner) : inner_(inner) {}

  HRESULT QueryInterface(const GUID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      AddRef();
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The count is atomic so references can change on several threads; the last Release deletes the
  // object, whose private destructor allows no other end.
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Invoke(std::int32_t memberId, std::span<const std::u16string> args,
                 std::u16string* result) override {
    // The system takes the arguments last to first.
    std::vector<VARIANT> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      // Argument i goes to slot size-1-i: arguments a, b, c are stored as c, b, a.
      VARIANT& value = values[args.size() - 1 - i];
      VariantInit(&value);
      value.vt = VT_BSTR;
      value.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(args[i].data()),
                                        static_cast<UINT>(args[i].size()));
    }
    DISPPARAMS params{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    Variant answer;
    EXCEPINFO exception{};
    UINT wrongArgument = 0;
    const auto hr = static_cast<HRESULT>(inner_->Invoke(memberId, ::IID_NULL, LOCALE_USER_DEFAULT,
                                                        DISPATCH_METHOD, &params, answer.get(),
                                                        &exception, &wrongArgument));
    for (VARIANT& value : values)
      VariantClear(&value);
    if (exception.bstrDescription != nullptr) {
      Log(LogLevel::kError,
          "the component's exception: " +
              Utf8FromWide(std::wstring_view(exception.bstrDescription,
                                             SysStringLen(exception.bstrDescription))));
    }
    // The exception's strings are the caller's to free after Invoke; SysFreeString does nothing
    // for the null ones left when no exception was filled in.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (Failed(hr)) return hr;
    if (result != nullptr) {
      result->clear();
      // An empty answer gives an empty string; an answer that cannot become text fails the call
      // with E_FAIL even though the member ran.
      if (answer.get()->vt != VT_EMPTY && !VariantText(*answer.get(), *result)) return E_FAIL;
    }
    return S_OK;
  }

 private:
  ~ClientDispatch() { inner_->Release(); }

  ::IDispatch* inner_;
  std::atomic<std::uint32_t> references_{1};
};

// An object of ours for the system's clients: late-bound scripts ask for
// member ids by name, then invoke with VARIANT arguments (often references
// to the script's variables).
class ServerDispatch final : public ::IDispatch {
 public:
  // members is only viewed, so the table must outlive this object.
  ServerDispatch(OurDispatch* inner, std::span<const DispatchMember> members)
      : inner_(inner), members_(members) {
    inner_->AddRef();
  }

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == ::IID_IUnknown || iid == ::IID_IDispatch) {
      AddRef();
      *object = static_cast<::IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // No type library: clients bind by name.
  ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
  }

  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    for (UINT i = 0; i < count; ++i)
      if (names[i] == nullptr) return E_POINTER;
    ::HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      // Only the member's name; it takes no named arguments.
      if (i == 0) ids[i] = MemberId(names[0]);
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  ::HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT* wrongArgument) override {
    // A member is served whether invoked as a method or read as a property; a put alone is
    // refused.
    if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return DISP_E_MEMBERNOTFOUND;
    if (params == nullptr) return E_POINTER;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (params->cArgs != 0 && params->rgvarg == nullptr) return DISP_E_BADPARAMCOUNT;
    std::vector<std::u16string> args(params->cArgs);
    for (UINT i = 0; i < params->cArgs; ++i) {
      // With three arguments, args[0] comes from slot 2, and a failed conversion there reports
      // position 2.
      const UINT position = params->cArgs - 1 - i;  // last to first
      if (!VariantText(params->rgvarg[position], args[i])) {
        if (wrongArgument != nullptr) *wrongArgument = position;
        return DISP_E_TYPEMISMATCH;
      }
    }
    std::u16string text;
    const HRESULT hr = inner_->Invoke(member, args, result != nullptr ? &text : nullptr);
    if (Failed(hr)) return hr;
    if (result != nullptr) {
      VariantInit(result);
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                          static_cast<UINT>(text.size()));
      // A failed allocation leaves the result empty instead of a BSTR VARIANT with a null string.
      if (result->bstrVal == nullptr) {
        result->vt = VT_EMPTY;
        return E_OUTOFMEMORY;
      }
    }
    return S_OK;
  }

 private:
  ~ServerDispatch() { inner_->Release(); }

  // Names compare without regard to case, as scripts call them.
  DISPID MemberId(const wchar_t* name) const {
    // Only ASCII letters are lowered, so Run, RUN and run match; the table is searched in order
    // and the first match wins.
    const std::u16string wanted = AsciiLower(reinterpret_cast<const char16_t*>(name));
    for (const DispatchMember& member : members_)
      if (AsciiLower(member.name) == wanted) return member.id;
    return DISPID_UNKNOWN;
  }

  OurDispatch* inner_;
  std::span<const DispatchMember> members_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

IDispatch* WrapDispatch(::IDispatch* dispatch) {
  return new ClientDispatch(dispatch);
}

HRESULT ServeDispatch(IDispatch* object, std::span<const DispatchMember> members, const GUID& iid,
                      void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // For any other iid out stays null; on success the new object's single reference goes to the
  // caller.
  if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
  *out = static_cast<::IDispatch*>(new ServerDispatch(object, members));
  return S_OK;
}

}  // namespace korvane::platform
