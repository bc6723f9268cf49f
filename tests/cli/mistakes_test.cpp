// Everyday mistakes run through the real korvane-cli: each one is told on
// stderr, naming the file, the device or the cause, with the exit status
// of the contract; none passes as an empty result.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "config/index_file.hpp"
#include "config/settings_file.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Lines;

// Matches a whole line exactly, so a longer stderr line that only contains `line` does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test gets a fresh temporary folder with one fixture per mistake: a passport document, a
// plain file, an empty folder, a working program folder, and folders whose settings and index
// files are folders, unreadable, cut short or in another format.
class Mistakes : public ::testing::Test {
 protected:
  Mistakes() {
    // Readable for the user a case may run as.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    // The two lines of the document are separated by a carriage return.
    test::WriteFileBytes(dir_ / "passport.txt",
                         "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\r"
                         "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
    // An ordinary file, given where a program folder is expected.
    test::WriteFileBytes(dir_ / "a-file", "");
    fs::create_directories(dir_ / "empty");
    EXPECT_TRUE(test::WriteProgramFolder(dir_ / "desk",
                                         {test::MakeTab(u"<FAM>", kSaveToFile, u"out.txt")}));

    // Settings.dat and CurrentInd.ini are folders here, so opening them as files fails with "Is a
    // directory".
    fs::create_directories(dir_ / "folders" / kSettingsFileName);
    fs::create_directories(dir_ / "folders" / kIndexFileName);

    // Reading a process's memory at offset 0 fails with an I/O error.
    fs::create_directories(dir_ / "io-error");
    // The link resolves to the memory of whichever process opens it, so korvane-cli reads its own.
    fs::create_symlink("/proc/self/mem", dir_ / "io-error" / kSettingsFileName);
    fs::create_symlink("/proc/self/mem", dir_ / "io-error" / kIndexFileName);

    // A file cut short inside its second tab, and an index file cut short.
    EXPECT_TRUE(test::WriteProgramFolder(dir_ / "truncated",
                                         {test::MakeTab(u"<FAM>", kSaveToFile, u"guests.txt"),
                                          test::MakeTab(u"<NAT>", kSaveToFile, u"log.txt")}));
    // Cutting at the last "<savefile>" leaves the first tab whole and stops inside the second one,
    // which the expected message reports as truncated after tab 0 with one tab read.
    const std::string whole = test::ReadFileBytes(dir_ / "truncated" / kSettingsFileName);
    test::WriteFileBytes(dir_ / "truncated" / kSettingsFileName,
                         whole.substr(0, whole.rfind("<savefile>")));
    // The index file keeps its leading bytes and a whole <savefileind>, then stops inside the
    // closing tag of <jpegind>.
    test::WriteFileBytes(dir_ / "truncated" / kIndexFileName,
                         "\xEF\xBB\xBF<savefileind>12</savefileind>\r\n<jpegind>3</jpe");

    fs::create_directories(dir_ / "garbled");
    // The length is given explicitly so the embedded NUL bytes are kept; building from the bare
    // literal would stop at the first NUL.
    test::WriteFileBytes(dir_ / "garbled" / kSettingsFileName,
                         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // Key=value lines carry none of the tags the index reader looks for.
    test::WriteFileBytes(dir_ / "garbled" / kIndexFileName, "[Indices]\r\nsavefileind=7\r\n");
  }

  // The exit status and stderr split into lines, compared whole by the tests.
  struct Run {
    int status;
    std::vector<std::string> err;
  };

  // Runs korvane-cli in `cwd` (the test's folder when empty), through
  // `prefix` (a program that runs it as another user). listen, which runs
  // until interrupted, is interrupted once it has said every line of
  // `awaited` on stderr; the other commands end by themselves.
  // `listen` runs until interrupted: once it has said all `awaited`, it is
  // interrupted, unless it is expected to end by itself (`endsAlone`).
  Run RunCli(const std::vector<std::string>& args, const std::vector<std::string>& awaited,
             const std::string& cwd = "", const std::vector<std::string>& prefix = {},
             bool endsAlone = false) {
    // The shell receives the folder as $0 and the command as "$@"; cd then exec replaces the shell
    // with the command, so the status waited on and the SIGINT sent are korvane-cli's own.
    std::vector<std::string> command = {"-c", "cd \"$0\" && exec \"$@\"",
                                        cwd.empty() ? dir_.path().string() : cwd};
    // A prefix such as setpriv goes before korvane-cli, so it is the program that starts
    // korvane-cli.
    command.insert(command.end(), prefix.begin(), prefix.end());
    command.push_back(test::BuiltProgram("korvane-cli"));
    command.insert(command.end(), args.begin(), args.end());
    // Files of this run alone: a line of the run before must not count.
    ++runs_;
    const fs::path out = dir_ / ("cli" + std::to_string(runs_) + ".out");
    const fs::path err = dir_ / ("cli" + std::to_string(runs_) + ".err");
    test::ChildProcess cli("/bin/sh", command, {.out = out.string(), .err = err.string()});
    // Rereads stderr on every poll; every awaited line must appear as a whole line, in any order.
    const auto saidAll = [&] {
      const auto lines = Lines(test::ReadFileBytes(err));
      return std::all_of(awaited.begin(), awaited.end(),
                         [&](const std::string& line) { return Contains(lines, line); });
    };
    // Waits up to 3000 × 10 ms = 30 s, stopping early once the process exits or has said every
    // awaited line, and then sends SIGINT even if the wait ran out.
    if (args.front() == "listen" && !endsAlone) {
      for (int i = 0; i < 3000 && cli.Running() && !saidAll(); ++i)
        std::this_thread::sleep_for(10ms);
      cli.Signal(SIGINT);
    }
    // The status of the shell, which after exec is korvane-cli's.
    const int status = cli.Wait();
    return {status, Lines(test::ReadFileBytes(err))};
  }

  // An absolute path in the test's folder, used both as an argument and inside the expected
  // messages, so the two always agree.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  test::FormatterFolder component_;
  test::TempDir dir_;
  int runs_ = 0;
};

// Runs each case in turn and requires exactly its exit status and exactly its stderr lines, in
// order, with nothing else.
TEST_F(Mistakes, EachIsToldWithWhatItConcernsAndTheRightStatus) {
  const std::string cli = "korvane-cli ";
  // The message for a missing program folder differs only in the command's name.
  const auto folderMissing = [&](const std::string& command) {
    return cli + command + ": the program folder \"" + Path("missing") + "\" does not exist";
  };
  const std::string noTty = Path("no-tty");
  // What listen prints when the port cannot be opened; several cases expect this same line.
  const std::string noTtyShown = "Korvane: Check Control Panel Settings (cannot open " + noTty +
                                 ": No such file or directory)";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string cwd;
    int status;
    std::vector<std::string> err;  // stderr, line by line
  };
  // Cases with status 0 go on with defaults or keep listening after the report; cases with status
  // 1 end by themselves.
  const Case cases[] = {
      {"settings in a folder that does not exist",
       {"settings", "--workdir", Path("missing")},
       "",
       1,
       {folderMissing("settings")}},
      {"render in a folder that does not exist",
       {"render", "--workdir", Path("missing"), Path("passport.txt")},
       "",
       1,
       {folderMissing("render")}},
      {"listen in a folder that does not exist",
       {"listen", "--workdir", Path("missing"), "--port", noTty},
       "",
       1,
       {folderMissing("listen")}},
      {"a file given as the folder",
       {"settings", "--workdir", Path("a-file")},
       "",
       1,
       {cli + "settings: the program folder \"" + Path("a-file") + "\" is not a folder"}},
      {"listen where there is no Settings.dat, and so no port",
       {"listen"},
       Path("empty"),
       0,
       {cli + "listen: " + Path("empty/Settings.dat") +
            " does not exist; the default settings are used",
        "Korvane: Check Control Panel Settings (no port name is set)"}},
      {"render in a folder without Settings.dat",
       {"render", "--workdir", ".", "--dry-run", Path("passport.txt")},
       Path("empty"),
       0,
       {cli + "render: " + Path("empty/Settings.dat") +
        " does not exist; the default settings are used"}},
      {"files that are folders",
       {"settings", "--workdir", Path("folders")},
       "",
       0,
       {cli + "settings: " + Path("folders/Settings.dat") +
            ": cannot be read: Is a directory; the defaults are used",
        cli + "settings: " + Path("folders/CurrentInd.ini") +
            ": cannot be read: Is a directory; every index starts at 0"}},
      {"files that fail to read",
       {"settings", "--workdir", Path("io-error")},
       "",
       0,
       {cli + "settings: " + Path("io-error/Settings.dat") +
            ": cannot be read: Input/output error; the defaults are used",
        cli + "settings: " + Path("io-error/CurrentInd.ini") +
            ": cannot be read: Input/output error; every index starts at 0"}},
      {"truncated files",
       {"render", "--workdir", Path("truncated"), "--dry-run", Path("passport.txt")},
       "",
       0,
       {cli + "render: " + Path("truncated/Settings.dat") +
            ": truncated after tab 0 (1 tab read); the defaults are used for the rest",
        cli + "render: " + Path("truncated/CurrentInd.ini") +
            ": <jpegind>, <jpegind2> missing or out of order; they start at 0"}},
      {"files in another format",
       {"listen", "--workdir", Path("garbled"), "--port", noTty},
       "",
       0,
       {cli + "listen: " + Path("garbled/Settings.dat") +
            ": holds none of the settings' tags; the defaults are used",
        cli + "listen: " + Path("garbled/CurrentInd.ini") +
            ": holds none of its tags; every index starts at 0",
        noTtyShown}},
      {"a port that does not exist",
       {"listen", "--workdir", Path("desk"), "--port", noTty},
       "",
       0,
       {noTtyShown}},
      {"a folder given as the document",
       {"check", Path("empty")},
       "",
       1,
       {cli + "check: cannot read " + Path("empty") + ": Is a directory"}},
      {"a folder given as the template to check",
       {"lint", "--template", Path("empty")},
       "",
       1,
       {cli + "lint: cannot read " + Path("empty") + ": Is a directory"}},
      {"a folder given as the template to render",
       {"render", "--template", Path("empty"), Path("passport.txt")},
       "",
       1,
       {cli + "render: cannot read " + Path("empty") + ": Is a directory"}},
      {"a folder given as the key script",
       {"keys", Path("empty")},
       "",
       1,
       {cli + "keys: cannot read " + Path("empty") + ": Is a directory"}},
      {"a sysfs that does not exist",
       {"usb", "--sysfs", Path("no-sysfs")},
       "",
       1,
       {cli + "usb: cannot read " + Path("no-sysfs/bus/usb/devices") +
        ": No such file or directory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A nonzero expected status means the command ends by itself, so a listen that fails on its
    // folder is neither waited on for its lines nor interrupted; a listen expected to succeed is
    // interrupted once it has said every expected line.
    const Run run = RunCli(c.args, c.err, c.cwd, {}, c.status != 0);
    EXPECT_EQ(run.status, c.status);
    // Exact equality also checks that no other line, such as a second report, was printed.
    EXPECT_EQ(run.err, c.err);
  }
}

// A port the user may not open says which group would let them. Root may
// open anything, so as root the case runs as nobody against a device of
// the dialout group.
TEST_F(Mistakes, APortThatMayNotBeOpenedNamesTheGroupThatWould) {
  // An empty file in the test's folder is given as the port; only its group and mode decide
  // whether opening it fails with Permission denied.
  const std::string tty = Path("ttyUSB0");
  test::WriteFileBytes(tty, "");
  std::vector<std::string> prefix;
  std::string why;
  // Permission bits do not stop root, so as root the case runs as user nobody.
  if (geteuid() == 0) {
    const group* dialout = getgrnam("dialout");
    if (dialout == nullptr || !fs::exists("/usr/bin/setpriv"))
      GTEST_SKIP() << "needs a dialout group and setpriv to run as another user";
    // Owned by root and the dialout group with mode 0660, the file refuses nobody, who is in
    // neither.
    ASSERT_EQ(chown(tty.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(tty.c_str(), 0660), 0);
    // Nobody must be able to read the settings, or listen would report them too and stderr would
    // hold more than the one expected line.
    fs::permissions(dir_ / "desk" / kSettingsFileName, fs::perms::others_read,
                    fs::perm_options::add);
    // Switches to uid and gid 65534 and drops every supplementary group before running
    // korvane-cli.
    prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // The build must be one that nobody may run (not below a private home).
    std::vector<std::string> probe = prefix;
    probe.push_back(test::BuiltProgram("korvane-cli"));
    probe.push_back("--version");
    const auto runs = test::RunProcess(probe.front(), {probe.begin() + 1, probe.end()});
    if (runs.exitCode != 0) GTEST_SKIP() << "nobody cannot run the build: " << runs.err;
    why = tty +
          " belongs to the group dialout, and user nobody is not in it: sudo usermod -aG "
          "dialout nobody, then log in again";
  } else {
    // Our own device that refuses even its group.
    ASSERT_EQ(chmod(tty.c_str(), 0), 0);
    // The expected message names the effective group of the test process.
    const group* ours = getgrgid(getegid());
    ASSERT_NE(ours, nullptr);
    why = tty + " belongs to the group " + ours->gr_name +
          ", which its permissions do not let read and write it";
  }
  // The same line in both branches; only the explanation in `why` differs.
  const std::string shown = "Korvane: Check Control Panel Settings (cannot open " + tty +
                            ": Permission denied; " + why + ")";
  // Listen reports the port and keeps running; RunCli interrupts it once this line is seen, which
  // is why the expected status is 0.
  const Run run = RunCli({"listen", "--workdir", Path("desk"), "--port", tty}, {shown}, "", prefix);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, std::vector<std::string>{shown});
}

}  // namespace
}  // namespace korvane
