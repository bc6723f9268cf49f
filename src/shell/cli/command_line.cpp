/*
 * Wraps CLI11 so the program and its commands share one help formatter, fixed usage lines and one
 * way of reporting bad usage. The constructor sets up the top-level app. AddCommand adds a
 * subcommand, records its usage with the formatter and stores its work in runs_, keyed by the
 * CLI::App pointer. Run parses, maps the chosen app back to its work, calls the before-run hook
 * and returns the work's exit status. Help and version go through CLI11's own exit, and parse
 * errors print the usage of the command that failed.
 */
#include "shell/cli/command_line.hpp"

#include <iostream>
#include <utility>

namespace korvane::cli {

// CLI11's help, with our usage lines in place of its generated one.
class CommandLine::Formatter : public CLI::Formatter {
 public:
  void SetUsage(const CLI::App* app, std::string usage) { usages_[app] = std::move(usage); }
  std::string Usage(const CLI::App* app) const {
    const auto hit = usages_.find(app);
    // An app with no recorded usage gets no usage line at all.
    return hit == usages_.end() ? std::string() : "usage: " + hit->second + "\n";
  }
  std::string make_usage(const CLI::App* app, std::string /*name*/) const override {
    return Usage(app);
  }
  // The value's name and default only: the usage line already says which
  // options go together.
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string text;
    // A flag takes no value, so it shows no label.
    if (option->get_type_size() == 0) return text;
    // Example: --chunk with type name N and default 100 shows " N=100".
    if (!option->get_type_name().empty()) text += " " + get_label(option->get_type_name());
    if (!option->get_default_str().empty()) text += "=" + option->get_default_str();
    return text;
  }

 private:
  std::map<const CLI::App*, std::string> usages_;
};

CommandLine::CommandLine(std::string program, const std::string& description, std::string usage)
    : program_(std::move(program)),
      app_(description, program_),
      formatter_(std::make_shared<Formatter>()) {
  app_.formatter(formatter_);
  // Options are "--name" everywhere: on Windows too, "/tmp/x" is a file
  // name, never an option. Commands inherit this.
  app_.allow_windows_style_options(false);
  app_.set_version_flag("--version", program_ + " " + KORVANE_VERSION,
                        "print the program's version and exit");
  app_.set_help_flag("-h,--help", "print this help and exit");
  formatter_->SetUsage(&app_, std::move(usage));
}

CLI::App& CommandLine::AddCommand(const std::string& name, const std::string& description,
                                  std::string usage, std::function<int()> run) {
  CLI::App* command = app_.add_subcommand(name, description);
  command->formatter(formatter_);
  // Options of the program (--verbose) may follow the command's name.
  command->fallthrough();
  formatter_->SetUsage(command, std::move(usage));
  runs_[command] = std::move(run);
  // Once any command exists, exactly one must be chosen; repeating this for each command has the
  // same effect.
  app_.require_subcommand(1);
  return *command;
}

void CommandLine::SetRun(std::function<int()> run) {
  // Keyed by the top-level app, which Run finds when no command was chosen.
  runs_[&app_] = std::move(run);
}

int CommandLine::Run(int argc, char** argv) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    // CLI11's exit prints the help or version text and returns its status.
    return app_.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app_.exit(version);
  } catch (const CLI::ParseError& error) {
    const auto chosen = app_.get_subcommands();
    // A stray word where a command should stand, in a program with commands and no top-level work,
    // is named as an unknown command instead of showing CLI11's message.
    if (chosen.empty() && !runs_.contains(&app_) && !app_.remaining().empty())
      return UsageError(app_, "unknown command \"" + app_.remaining().front() + "\"");
    // Otherwise the error is reported against the chosen command, so that command's usage line is
    // printed.
    return UsageError(chosen.empty() ? app_ : *chosen.front(), error.what());
  }
  const auto chosen = app_.get_subcommands();
  const CLI::App& command = chosen.empty() ? app_ : *chosen.front();
  const auto run = runs_.find(&command);
  // Reached when the top-level app has no work of its own and no command was chosen.
  if (run == runs_.end()) return UsageError(app_, "no command given");
  if (beforeRun_) beforeRun_(command);
  return run->second();
}

int CommandLine::UsageError(const std::string& command, const std::string& message) const {
  // CLI11's get_subcommand throws for an unknown name, so only names of commands already added may
  // be passed.
  return UsageError(*app_.get_subcommand(command), message);
}

int CommandLine::UsageError(const CLI::App& command, const std::string& message) const {
  // Example: "korvane-cli check: ..." for a command, "korvane-cli: ..." for the program itself.
  const std::string name = &command == &app_ ? program_ : program_ + " " + command.get_name();
  std::cerr << name << ": " << message << '\n'
            << formatter_->Usage(&command) << "Try \"" << name << " --help\" for more.\n";
  return kExitUsage;
}

}  // namespace korvane::cli
