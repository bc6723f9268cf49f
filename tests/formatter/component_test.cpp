// Tavlin as the program meets it: registered in a registry, created by its
// ProgID, called through its dispatch interface.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <span>
#include <vector>

#include "formatter/tavliner.hpp"
#include "platform/common/component_registry.hpp"
#include "platform/common/foreground_window.hpp"
#include "support/formatter_folder.hpp"
#include "support/key_sender_doubles.hpp"
#include "support/process.hpp"

namespace korvane::formatter {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Each test gets its own folder with the component library, a registry and Options.ini, and the
// foreground window hook reports an empty title until TearDown.
class TavlinComponent : public ::testing::Test {
 protected:
  // The component asks the program for the window in front: this test
  // program exports the hook, as korvane-cli does.
  void SetUp() override { SetSystemForegroundWindow(&noTitle_); }
  // Reset to null so no later test sees a pointer to this fixture's window.
  void TearDown() override { SetSystemForegroundWindow(nullptr); }

  fs::path programDir() const { return component_.folder(); }
  std::string library() const { return component_.library(); }

  // All options are 0 and the given bytes follow DATA: as the template; instances read this only
  // when they are created.
  void WriteTemplate(const std::string& templateBytes) {
    test::WriteFileBytes(programDir() / "Options.ini",
                         "CHARSET=0\r\nUCASE=0\r\nANSI=0\r\nMSGEXP=0\r\nDATA:\r\n" + templateBytes);
  }

  // GetMRZResult takes five strings, two empty ones and then the three zone lines; result starts
  // as unset so a call that never writes it shows up.
  std::u16string GetMRZResult(IDispatch* tavliner, std::u16string line1 = u"",
                              std::u16string line2 = u"", std::u16string line3 = u"") {
    const std::u16string args[] = {u"", u"", line1, line2, line3};
    std::u16string result = u"unset";
    EXPECT_EQ(tavliner->Invoke(kGetMRZResult, args, &result), S_OK);
    return result;
  }

  test::FormatterFolder component_;
  FixedForegroundWindow noTitle_{u""};
};

TEST_F(TavlinComponent, CreatedByProgIdRendersTheTemplateOfOptionsIni) {
  // <#Word#> is a section for a Word window and <#ALL#> the default. Leading spaces and line
  // breaks are dropped, {TAB} stays as written and {CLEAR} becomes {HOME}+{END}{DEL}.
  WriteTemplate("<#Word#>word {CLEAR}\r\n<#ALL#>default\r\n  text{TAB}\r\n");
  ComPtr<IDispatch> tavliner;
  // The ProgID is resolved through the test registry to a class and its library.
  ASSERT_EQ(CreateInstanceByProgId("Tavlin.Tavliner", IID_IDispatch, tavliner.Receive()), S_OK);
  EXPECT_EQ(GetMRZResult(tavliner.get()), u"defaulttext{TAB}");

  // With this title in front, the Word section renders instead of the default.
  FixedForegroundWindow word(u"Letter - Word");
  SetSystemForegroundWindow(&word);
  EXPECT_EQ(GetMRZResult(tavliner.get()), u"word {HOME}+{END}{DEL}");

  // The template is read when an instance is created, not at each call.
  WriteTemplate("changed");
  EXPECT_EQ(GetMRZResult(tavliner.get()), u"word {HOME}+{END}{DEL}");
  ComPtr<IDispatch> second;
  // Asked for IID__Tavliner, the instance is still called through IDispatch, and being new it
  // reads the changed template.
  ASSERT_EQ(CreateInstanceByProgId("Tavlin.Tavliner", IID__Tavliner, second.Receive()), S_OK);
  EXPECT_EQ(GetMRZResult(second.get()), u"changed");
}

TEST_F(TavlinComponent, BadCallsAreRefusedWithoutHarm) {
  WriteTemplate("x");
  ComPtr<IDispatch> tavliner;
  ASSERT_EQ(CreateInstanceByProgId("Tavlin.Tavliner", IID_IDispatch, tavliner.Receive()), S_OK);
  struct Case {
    std::int32_t member;
    size_t count;  // the right one
  };
  // Eleven empty strings cover the largest count tried, 10 + 1.
  const std::vector<std::u16string> many(11, u"");
  std::u16string result;
  // Each method is tried with no arguments, one too few and one too many, and each must give
  // DISP_E_BADPARAMCOUNT.
  for (const Case c : {Case{kGetMRZResult, 5}, Case{kSetMRZData, 5}, Case{kSetBGCarData, 9},
                       Case{kRuPassword, 10}}) {
    for (const size_t count : {size_t{0}, c.count - 1, c.count + 1}) {
      EXPECT_EQ(tavliner->Invoke(c.member, std::span(many).first(count), &result),
                DISP_E_BADPARAMCOUNT)
          << std::hex << c.member << " with " << std::dec << count;
    }
  }
  // An unknown member id gives DISP_E_MEMBERNOTFOUND, and a null result pointer with the right
  // count still gives S_OK.
  EXPECT_EQ(tavliner->Invoke(0x12345, {}, &result), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(tavliner->Invoke(kGetMRZResult, std::span(many).first(5), nullptr), S_OK);
}

TEST_F(TavlinComponent, SendsTheTextsOfAllItsMethodsForAnotherCaller) {
  // This test program is the other caller: it hands the component its
  // clipboard, and key senders stand beside the library.
  test::RecordingClipboard clipboard;
  // Fake key senders in the program folder record each start, which WaitForStarts counts below.
  test::WriteFakeKeySenders(programDir());
  // <CAR> starts the vehicle part of the template; the document part comes before it.
  WriteTemplate("<FAM> <ISSUER> <VAL dd.mm.yyyy><CAR><FAM> <VERREG> <DOB yyyy>\r\n");
  ComPtr<IDispatch> tavliner;
  ASSERT_EQ(CreateInstanceByProgId("Tavlin.Tavliner", IID_IDispatch, tavliner.Receive()), S_OK);

  // Same shape as GetMRZResult's arguments: two empty strings, then the zone lines.
  const std::u16string zone[] = {u"", u"", u"P<UTOERIKSSON<<ANNA", u"", u""};
  // Nine and ten values, the counts the previous test requires for kSetBGCarData and kRuPassword.
  const std::u16string vehicle[] = {u"Ivanov", u"Ivan",     u"",    u"0552011234", u"",
                                    u"",       u"CA1234AB", u"VIN", u"N1"};
  const std::u16string passport[] = {u"Petrov",  u"Ivan", u"",  u"FMS", u"05.03.2010",
                                     u"770-001", u"N2",   u"M", u"",    u""};
  std::u16string result = u"untouched";
  EXPECT_EQ(tavliner->Invoke(kSetMRZData, zone, &result), S_OK);
  EXPECT_EQ(tavliner->Invoke(kSetBGCarData, vehicle, &result), S_OK);
  EXPECT_EQ(tavliner->Invoke(kRuPassword, passport, &result), S_OK);
  // The send methods return nothing. The passport call renders the vehicle
  // part, as the call before it left code "M"; a zone read keeps its issuer
  // but not its issue date.
  EXPECT_EQ(result, u"untouched");
  EXPECT_EQ(GetMRZResult(tavliner.get(), u"P<UTOERIKSSON<<ANNA"), u"ERIKSSON FMS ");
  // One clipboard text per send call; the third still holds the vehicle number CA1234AB from the
  // second call.
  EXPECT_EQ(clipboard.texts(), (std::vector<std::u16string>{u"ERIKSSON  ", u"IVANOV CA1234AB 2005",
                                                            u"Petrov CA1234AB "}));
  // Three starts, one per send call, each recorded as the same line.
  const std::vector<std::string> starts = test::WaitForStarts(programDir(), 3);
  EXPECT_EQ(starts, std::vector<std::string>(3, "Vordex 0 " + programDir().string()));
}

TEST_F(TavlinComponent, DllCanUnloadNowCountsLiveObjects) {
  WriteTemplate("x");
  ComPtr<IDispatch> tavliner;
  ASSERT_EQ(CreateInstanceByProgId("Tavlin.Tavliner", IID_IDispatch, tavliner.Receive()), S_OK);
  // RTLD_NOLOAD returns a handle only if the library is already loaded, as the creation above did,
  // and adds a reference that dlclose drops.
  void* handle = dlopen(library().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  const auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  // S_FALSE while the instance lives, S_OK once its last reference is released.
  EXPECT_EQ(canUnload(), S_FALSE);
  tavliner.Reset();
  EXPECT_EQ(canUnload(), S_OK);
  dlclose(handle);
}

TEST_F(TavlinComponent, EveryFailureOfCreationIsItsOwnResult) {
  // The registry is a folder: progid/<name> holds a CLSID line and clsid/<guid> the library line.
  const fs::path registry = component_.registry();
  const std::string tavlinClass = ToString(CLSID_Tavliner);
  const auto writeClass = [&](const std::string& progId, const std::string& clsid,
                              const std::string& classFile) {
    test::WriteFileBytes(registry / "progid" / progId, clsid + "\n");
    if (!classFile.empty()) test::WriteFileBytes(registry / "clsid" / clsid, classFile);
  };
  // Each entry stops creation at its own point: a class without a file, a missing library, a
  // library that is no component, a library without this class, and a ProgID whose value is no
  // GUID.
  writeClass("Test.NoClass", "{00000000-0000-0000-0000-0000000000A1}", "");
  writeClass("Test.NoLibrary", "{00000000-0000-0000-0000-0000000000A2}",
             "library=" + (programDir() / "missing.so").string() + "\n");
  writeClass("Test.NotAComponent", "{00000000-0000-0000-0000-0000000000A3}",
             "library=" + (fs::path(KORVANE_BIN_DIR) / "libnot_a_component.so").string() + "\n");
  writeClass("Test.OtherClass", "{00000000-0000-0000-0000-0000000000A4}",
             "library=" + library() + "\n");
  writeClass("Test.Garbage", "not a guid", "");

  struct Case {
    const char* progId;
    GUID iid;
    HRESULT expected;
  };
  const GUID unknownInterface{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // A ProgID with path parts is refused like an unregistered one.
  const Case cases[] = {
      {"Test.Unregistered", IID_IDispatch, CO_E_CLASSSTRING},
      {"Test.Garbage", IID_IDispatch, CO_E_CLASSSTRING},
      {"../../etc/passwd", IID_IDispatch, CO_E_CLASSSTRING},
      {"Test.NoClass", IID_IDispatch, REGDB_E_CLASSNOTREG},
      {"Test.NoLibrary", IID_IDispatch, CO_E_DLLNOTFOUND},
      {"Test.NotAComponent", IID_IDispatch, CO_E_ERRORINDLL},
      {"Test.OtherClass", IID_IDispatch, CLASS_E_CLASSNOTAVAILABLE},
      {"Tavlin.Tavliner", unknownInterface, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // A non-null start value shows that every failure writes null to the out pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateInstanceByProgId(c.progId, c.iid, &object), c.expected) << c.progId;
    EXPECT_EQ(object, nullptr) << c.progId;
  }
}

TEST_F(TavlinComponent, RegsvrUnregistersAndReportsBadLibraries) {
  // korvane-regsvr exits 1 for a library it cannot load and 2 when given no arguments.
  const auto bad = test::RunProcess(test::BuiltProgram("korvane-regsvr"), {"/nonexistent.so"});
  EXPECT_EQ(bad.exitCode, 1);
  const auto usage = test::RunProcess(test::BuiltProgram("korvane-regsvr"), {});
  EXPECT_EQ(usage.exitCode, 2);

  // -u removes the registration, so creation then fails as for a name never registered.
  ASSERT_EQ(test::RunProcess(test::BuiltProgram("korvane-regsvr"), {"-u", library()}).exitCode, 0);
  void* object = nullptr;
  EXPECT_EQ(CreateInstanceByProgId("Tavlin.Tavliner", IID_IDispatch, &object), CO_E_CLASSSTRING);
}

}  // namespace
}  // namespace korvane::formatter
