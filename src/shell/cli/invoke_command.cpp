// korvane-cli invoke: a method of the formatter component called as another
// program would call it, with the component's own Options.ini.
#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/component_registry.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/foreground_title.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {
namespace {

// The component is created by this programmatic identifier, and the same text appears in the
// failure line.
constexpr char kFormatterProgId[] = "Tavlin.Tavliner";

// One dispatch method: its command-line name, its member identifier, its argument names for
// messages, how many arguments it takes, and whether its result text is printed.
struct Method {
  const char* name;
  std::int32_t memberId;
  const char* arguments;
  // Must equal the number of names in `arguments`: 5, 5, 9 and 10 for the entries below.
  size_t count;
  // Only GetMRZResult sets this; the other methods print nothing on success.
  bool returnsText;
};

// The methods of the component's dispatch interface.
constexpr std::array<Method, 4> kMethods{{
    {"GetMRZResult", 0x60030018, "DRegion DAddress MRZ1 MRZ2 MRZ3", 5, true},
    {"SetMRZData", 0x60030008, "DRegion DAddress MRZ1 MRZ2 MRZ3", 5, false},
    {"SetBGCarData", 0x60030011, "DFam DName1 DName2 DPin DRegion DAddress DVerReg DVerNum DNDoc",
     9, false},
    {"RuPassword", 0x60030012,
     "DFam DName1 DName2 DIssuer DDateDoc DCodeIssuer DNDoc DGender DDOB DRegion", 10, false},
}};

// Filled by the parser before RunInvoke runs.
struct InvokeOptions {
  std::string method;
  std::vector<std::string> arguments;
  std::optional<std::string> title;
};

int RunInvoke(const CommandLine& line, const InvokeOptions& options) {
  // The name must match exactly, case included.
  const auto method = std::find_if(kMethods.begin(), kMethods.end(),
                                   [&](const Method& m) { return options.method == m.name; });
  // Exit 2, with every accepted method named in the message.
  if (method == kMethods.end())
    return line.UsageError("invoke", "METHOD: no method \"" + options.method +
                                         "\" (GetMRZResult, SetMRZData, SetBGCarData, "
                                         "RuPassword)");
  // The parser accepts any number of ARG values, so the count is checked here; e.g. SetMRZData
  // with 4 arguments gives "SetMRZData takes 5 arguments (...), not 4".
  if (options.arguments.size() != method->count)
    return line.UsageError("invoke", std::string(method->name) + " takes " +
                                         std::to_string(method->count) + " arguments (" +
                                         method->arguments + "), not " +
                                         std::to_string(options.arguments.size()));

  // The window in front, for the template section: named by --title, else
  // the desktop's.
  const std::unique_ptr<platform::ForegroundWindow> window = WindowInFront(options.title);
  // Registered before the component is created, so the component already sees the window; declared
  // after `window`, so it is unregistered before the window is destroyed.
  const SystemForegroundWindow systemWindow(*window);

  platform::ComPtr<platform::IDispatch> formatter;
  std::string why;
  // On failure `why` holds the reason, which goes to stderr with exit 1.
  if (platform::Failed(platform::CreateInstanceByProgId(kFormatterProgId, platform::IID_IDispatch,
                                                        formatter.Receive(), &why))) {
    std::cerr << "korvane-cli invoke: the formatter \"" << kFormatterProgId
              << "\" cannot be created: " << why << '\n';
    return kExitFailed;
  }
  // Arguments go over in command-line order, each converted from UTF-8 to UTF-16.
  std::vector<std::u16string> arguments;
  for (const std::string& argument : options.arguments)
    arguments.push_back(platform::Utf8ToUtf16(argument));
  std::u16string result;
  if (const platform::HRESULT hr = formatter->Invoke(method->memberId, arguments, &result);
      platform::Failed(hr)) {
    std::cerr << "korvane-cli invoke: " << method->name
              << " failed: " << platform::DescribeResult(hr) << '\n';
    return kExitFailed;
  }
  // `result` is read only for a method that returns text.
  if (method->returnsText) {
    PrintJsonLine(std::cout, Json{{"text", platform::Utf16ToUtf8(result)}});
    std::cout.flush();
  }
  // A failed write to standard output turns success into exit 1.
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace

void AddInvokeCommand(CommandLine& line) {
  // Shared so that the callback, which runs after parsing, keeps the options alive; `line` is
  // captured by reference and must outlive the parse.
  const auto options = std::make_shared<InvokeOptions>();
  CLI::App& command = line.AddCommand(
      "invoke",
      "Calls a method of the formatter component with the Options.ini beside it: GetMRZResult "
      "prints its text; SetMRZData, SetBGCarData and RuPassword put theirs on the clipboard "
      "and start the key sender.",
      "korvane-cli invoke [--title TEXT] GetMRZResult|SetMRZData DRegion DAddress MRZ1 MRZ2 "
      "MRZ3\n"
      "       korvane-cli invoke [--title TEXT] SetBGCarData DFam DName1 DName2 DPin DRegion "
      "DAddress DVerReg DVerNum DNDoc\n"
      "       korvane-cli invoke [--title TEXT] RuPassword DFam DName1 DName2 DIssuer DDateDoc "
      "DCodeIssuer DNDoc DGender DDOB DRegion",
      [&line, options] { return RunInvoke(line, *options); });
  AddTitleOption(command, options->title);
  command
      .add_option("METHOD", options->method, "GetMRZResult, SetMRZData, SetBGCarData or RuPassword")
      ->type_name("")
      ->required();
  // Collects every remaining positional value; giving none is accepted here and then refused by
  // the count check.
  command.add_option("ARG", options->arguments, "the method's arguments, in order (UTF-8)")
      ->type_name("");
}

}  // namespace korvane::cli
