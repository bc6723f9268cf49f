#include "output/formatter_binding.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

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
  EXPECT_EQ(FormatterFolder(), component.folder());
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
}

TEST(RunFormatter, WithoutTheComponentTheTextIsEmptyAndNothingIsShown) {
  test::FormatterFolder component(/*registered=*/false);
  test::RecordingDesktop desktop;
  EXPECT_EQ(RunFormatter(tSettings(), u"<FAM>", kPassport, desktop), u"");
  EXPECT_TRUE(desktop.messages().empty());
}

// The operator sees nothing (the text is empty); the log and whoever
// watches the creation learn why, with the code and dlerror()'s words.
TEST(RunFormatter, ACreationFailureIsLoggedAndToldWithItsCause) {
  test::FormatterFolder component(/*registered=*/false);
  const auto registry = component.registry();
  const std::string clsid = "{00000000-0000-0000-0000-0000000000B1}";
  std::filesystem::create_directories(registry / "progid");
  std::filesystem::create_directories(registry / "clsid");
  test::WriteFileBytes(component.folder() / "not-a-library.so", std::string(200, 'x'));
  struct Case {
    std::string library;  // empty: nothing registered
    std::string told;
  };
  const Case cases[] = {
      {"", "0x800401F3 (ProgID not registered): no entry in " + registry.string()},
      {(component.folder() / "missing.so").string(),
       "0x800401F8 (library not found or not loadable): " +
           (component.folder() / "missing.so").string() +
           ": cannot open shared object file: No such file or directory"},
      {(component.folder() / "not-a-library.so").string(),
       "0x800401F8 (library not found or not loadable): " +
           (component.folder() / "not-a-library.so").string() + ": invalid ELF header"},
  };
  std::vector<std::string> told;
  WatchFormatterCreation([&told](const std::string& failure) { told.push_back(failure); });
  for (const Case& c : cases) {
    if (!c.library.empty()) {
      test::WriteFileBytes(registry / "progid" / kFormatterProgId, clsid + "\n");
      test::WriteFileBytes(registry / "clsid" / clsid, "library=" + c.library + "\n");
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
  WatchFormatterCreation(nullptr);
}

}  // namespace
}  // namespace korvane
