// korvane-regsvr [-u] LIBRARY: registers (or unregisters) the component
// classes of a library in the component registry, as regsvr32 does, and
// says which classes it recorded or removed, and in which registry folder.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/common/component_registry.hpp"
#include "shell/cli/command_line.hpp"

namespace {

using korvane::platform::RegisteredClass;

// Filled by the flags in main; `unregister` decides which of the two reports Run prints.
struct Options {
  bool unregister = false;
  std::string library;
};

// Builds text such as "Foo.Bar <clsid> (/path/lib.so)", with the class id written by ToString.
std::string Describe(const RegisteredClass& entry) {
  return entry.progId + " " + korvane::platform::ToString(entry.clsid) + " (" +
         entry.library.string() + ")";
}

int Run(const Options& options) {
  using namespace korvane::platform;
  // The root is used only to name the folder in the messages.
  const std::filesystem::path root = RegistryRoots().front();
  // This snapshot is taken before the call, so that unregistering can tell which entries
  // disappeared.
  const std::vector<RegisteredClass> before = RegisteredClasses();
  std::string why;
  if (Failed(CallSelfRegistration(options.library, options.unregister, &why))) {
    std::cerr << "korvane-regsvr: " << why << '\n';
    return korvane::cli::kExitFailed;
  }
  const std::vector<RegisteredClass> after = RegisteredClasses();
  // absent(list) gives a predicate that is true for an entry not found in `list`, compared with
  // RegisteredClass's ==.
  const auto absent = [](const std::vector<RegisteredClass>& list) {
    return [&list](const RegisteredClass& entry) {
      return std::find(list.begin(), list.end(), entry) == list.end();
    };
  };
  std::vector<RegisteredClass> told;
  if (options.unregister) {
    // Every class present before and gone after is reported, whatever library it names.
    std::copy_if(before.begin(), before.end(), std::back_inserter(told), absent(after));
    for (const RegisteredClass& entry : told)
      std::cout << "removed " << Describe(entry) << " from " << root.string() << '\n';
    if (told.empty())
      std::cout << options.library << " had no class registered in " << root.string() << '\n';
  } else {
    // What the library recorded now, new or as it was.
    const auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
      // With an error_code, equivalent returns false instead of throwing when a path is missing,
      // so an unreadable entry just matches nothing.
      std::error_code error;
      return std::filesystem::equivalent(a, b, error);
    };
    // Libraries are compared as files, not as strings, so a relative LIBRARY still matches the
    // absolute path in an entry.
    std::copy_if(
        after.begin(), after.end(), std::back_inserter(told),
        [&](const RegisteredClass& entry) { return same(entry.library, options.library); });
    for (const RegisteredClass& entry : told)
      std::cout << "registered " << Describe(entry) << " in " << root.string() << '\n';
    if (told.empty())
      std::cout << options.library << " registered no class in " << root.string() << '\n';
  }
  // Both reports end with success, even when they list no class.
  return korvane::cli::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  korvane::cli::CommandLine line(
      "korvane-regsvr",
      "Registers the component classes of a library in the component registry (the first of "
      "$KORVANE_REGISTRY, else $XDG_DATA_HOME/korvane/registry or "
      "~/.local/share/korvane/registry), or removes them.",
      "korvane-regsvr [-u] LIBRARY");
  CLI::App& app = line.App();
  app.add_flag("-u,--unregister", options.unregister, "remove the library's classes");
  app.add_option("LIBRARY", options.library, "the component library (.so)")
      ->type_name("")
      ->required();
  line.SetRun([&options] { return Run(options); });
  return line.Run(argc, argv);
}
