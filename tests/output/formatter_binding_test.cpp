#include "output/formatter_binding.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "output/formatter_failure_notice.hpp"
#include "output/options_file.hpp"
#include "platform/common/component.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

const ZoneLines kPassport{u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                          u"L898902C36UTO7408122F1204159ZE184226B<<<<<10", u""};

TEST(RunFormatter, WritesOptionsBesideTheComponentAndReturnsItsText) {
  test::FormatterFolder component;
  test::RecordingDesktop desktop;
  tSettings settings;
  settings.cyrname = 2;
  settings.ucase = 1;
  EXPECT_EQ(RunFormatter(settings, u"<FAM> <NAME1>{TAB}<DOB dd.mm.yyyy>", kPassport, desktop),
            u"Ериксон Анна{TAB}12.08.1974");
  // Each call creates its own instance and releases it.
  EXPECT_EQ(RunFormatter(tSettings(), u"<NAT>", kPassport, desktop), u"UTO");
  void* library = dlopen(component.library().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  const auto canUnload =
      reinterpret_cast<platform::DllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
  EXPECT_EQ(canUnload(), platform::S_OK);
  dlclose(library);
  EXPECT_TRUE(desktop.messages().empty());
  EXPECT_TRUE(std::filesystem::exists(component.folder() / "Options.ini"));
}

// When Options.ini cannot be written, the one an earlier call left is not
// read in its place: that would give the earlier template's text.
TEST(RunFormatter, AnOptionsFileThatCannotBeWrittenGivesNoText) {
  test::FormatterFolder component;
  test::RecordingDesktop desktop;
  ASSERT_EQ(RunFormatter(tSettings(), u"<FAM>", kPassport, desktop), u"ERIKSSON");
  // Its lock file a link into a folder that does not exist: Options.ini
  // cannot be written, as root too.
  const auto lock = component.folder() / kOptionsLockFileName;
  std::filesystem::remove(lock);
  std::filesystem::create_symlink(component.folder() / "missing" / kOptionsLockFileName, lock);
  EXPECT_EQ(RunFormatter(tSettings(), u"<NAT>", kPassport, desktop), u"");
  EXPECT_EQ(desktop.messages(), std::vector<std::string>{"File Open Error: The file "
                                                         "\"Options.ini\" can Not be opened!"});
}

TEST(RunFormatter, WithoutTheComponentTheTextIsEmptyAndNothingIsShown) {
  test::FormatterFolder component(/*registered=*/false);
  test::RecordingDesktop desktop;
  EXPECT_EQ(RunFormatter(tSettings(), u"<FAM>", kPassport, desktop), u"");
  EXPECT_TRUE(desktop.messages().empty());
}

// The operator sees nothing (the text is empty); the log and whoever
// watches the creation learn why, with the code and dlerror()'s words.
// Options.ini goes only beside a component that loaded: never beside a
// registered file that is no component, which may be anything (an entry
// "library=/etc/passwd" wrote /etc/Options.ini).
TEST(RunFormatter, ACreationFailureIsLoggedAndToldWithItsCause) {
  test::FormatterFolder component(/*registered=*/false);
  const auto registry = component.registry();
  const std::string clsid = "{00000000-0000-0000-0000-0000000000B1}";
  std::filesystem::create_directories(registry / "progid");
  std::filesystem::create_directories(registry / "clsid");
  test::WriteFileBytes(component.folder() / "not-a-library.so", std::string(200, 'x'));
  const auto etc = component.folder().parent_path() / "etc";
  std::filesystem::create_directories(etc);
  std::string accounts;
  for (int i = 0; i < 10; ++i)
    accounts += "user" + std::to_string(i) + ":x:1000:1000::/home:/bin/sh\n";
  test::WriteFileBytes(etc / "passwd", accounts);
  const auto other = component.folder().parent_path() / "other";
  std::filesystem::create_directories(other);
  std::filesystem::copy_file(std::filesystem::path(KORVANE_BIN_DIR) / "libnot_a_component.so",
                             other / "libnot_a_component.so");
  struct Case {
    std::filesystem::path library;  // empty: nothing registered
    std::string told;
  };
  const Case cases[] = {
      {"", "0x800401F3 (ProgID not registered): no entry in " + registry.string()},
      {component.folder() / "missing.so",
       "0x800401F8 (library not found or not loadable): " +
           (component.folder() / "missing.so").string() +
           ": cannot open shared object file: No such file or directory"},
      {component.folder() / "not-a-library.so",
       "0x800401F8 (library not found or not loadable): " +
           (component.folder() / "not-a-library.so").string() + ": invalid ELF header"},
      {etc / "passwd", "0x800401F8 (library not found or not loadable): " +
                           (etc / "passwd").string() + ": invalid ELF header"},
      {other / "libnot_a_component.so", "0x800401F9 (library without DllGetClassObject): " +
                                            (other / "libnot_a_component.so").string() +
                                            " exports no DllGetClassObject"},
  };
  std::vector<std::string> told;
  WatchFormatterCreation([&told](const std::string& failure) { told.push_back(failure); });
  for (const Case& c : cases) {
    if (!c.library.empty()) {
      test::WriteFileBytes(registry / "progid" / kFormatterProgId, clsid + "\n");
      test::WriteFileBytes(registry / "clsid" / clsid, "library=" + c.library.string() + "\n");
    }
    test::RecordingDesktop desktop;
    test::RecordingLog log;
    told.clear();
    EXPECT_EQ(RunFormatter(tSettings(), u"<FAM>", kPassport, desktop), u"");
    EXPECT_TRUE(desktop.messages().empty());
    EXPECT_EQ(told, std::vector<std::string>{c.told});
    ASSERT_EQ(log.lines().size(), 1u) << c.library;
    EXPECT_NE(log.lines()[0].find("Z error: cannot create \"Tavlin.Tavliner\": " + c.told),
              std::string::npos)
        << log.lines()[0];
    if (!c.library.empty()) {
      EXPECT_FALSE(std::filesystem::exists(c.library.parent_path() / "Options.ini")) << c.library;
    }
  }
  // Once it can be created, the watcher hears so, and the log stays quiet.
  ASSERT_EQ(test::RunProcess(test::BuiltProgram("korvane-regsvr"), {component.library()}).exitCode,
            0);
  test::RecordingDesktop desktop;
  test::RecordingLog log;
  told.clear();
  EXPECT_EQ(RunFormatter(tSettings(), u"<NAT>", kPassport, desktop), u"UTO");
  EXPECT_EQ(told, std::vector<std::string>{""});
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(std::filesystem::exists(component.folder() / "Options.ini"));
  WatchFormatterCreation(nullptr);
}

// A reader sending many documents while the formatter is missing gets one
// notice; after the formatter worked again, a new failure is told again,
// and nothing after the notice has gone.
TEST(FormatterFailureNotice, TellsARunOfFailuresOnceAndAgainAfterASuccess) {
  test::FormatterFolder component(/*registered=*/false);
  test::RecordingDesktop desktop;
  std::vector<std::string> told;
  const auto render = [&] { return RunFormatter(tSettings(), u"<NAT>", kPassport, desktop); };
  {
    const FormatterFailureNotice notice(
        [&told](const std::string& failure) { told.push_back(failure); });
    render();
    render();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("0x800401F3 (ProgID not registered)", 0), 0u) << told[0];
    ASSERT_EQ(
        test::RunProcess(test::BuiltProgram("korvane-regsvr"), {component.library()}).exitCode, 0);
    EXPECT_EQ(render(), u"UTO");
    EXPECT_EQ(told.size(), 1u);
    std::filesystem::remove_all(component.registry());
    render();
    EXPECT_EQ(told.size(), 2u);
  }
  render();
  EXPECT_EQ(told.size(), 2u);
}

// A formatter library cut short (a copy broken off, a full disk during an
// update) under its registered name: no crash, no text, nothing shown, and
// the loader's reason in the log.
TEST(RunFormatter, ACutLibraryIsRefusedWithTheLoadersReason) {
  test::FormatterFolder component;
  const std::string whole = test::ReadFileBytes(component.library());
  // Cut within the headers, and within the code the loader maps (the end
  // of the file is debug information, which loading never reads).
  for (const size_t kept : {0, 16, 64, 1024, 4096, 65536}) {
    test::WriteFileBytes(component.library(), whole.substr(0, kept));
    test::RecordingDesktop desktop;
    test::RecordingLog log;
    EXPECT_EQ(RunFormatter(tSettings(), u"<NAT>", kPassport, desktop), u"") << kept;
    EXPECT_TRUE(desktop.messages().empty()) << kept;
    ASSERT_EQ(log.lines().size(), 1u) << kept;
    EXPECT_NE(log.lines()[0].find(
                  "0x800401F8 (library not found or not loadable): " + component.library() + ": "),
              std::string::npos)
        << kept << ": " << log.lines()[0];
  }
  // Whole again, it works.
  test::WriteFileBytes(component.library(), whole);
  test::RecordingDesktop desktop;
  EXPECT_EQ(RunFormatter(tSettings(), u"<NAT>", kPassport, desktop), u"UTO");
}

}  // namespace
}  // namespace korvane
