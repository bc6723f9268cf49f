#include "output/formatter_binding.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/common/component.hpp"
#include "support/formatter_folder.hpp"
#include "support/recording_desktop.hpp"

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

}  // namespace
}  // namespace korvane
