/*
 * Checks CreateNamedMutex and NamedObjectRootsFromEnvironment. A name already held by a live
 * process or object reports kAlreadyExists to later creators, and it is free again once its holder
 * ends or is destroyed, even if the lock file stays behind. OtherProcess forks a child that
 * creates the mutex, sends its State back as one character over a pipe, and keeps the mutex until
 * its release pipe closes or it is signalled, so the cross-process cases use real processes. Each
 * case gets a fresh TempDir as its root. The fallback cases check the per-user folder under the
 * tmp root, its 0700 mode, the escaped file names, and the refusal of planted links, files and
 * open folders.
 */
#include "platform/common/named_mutex.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

// One name, known to the test and to every forked child, so that all of them reach the same lock
// file.
constexpr char kName[] = "{81E19314-7FB1-2755-F4DD-CE5F916754C9}";

// Another process that creates the mutex, says what it found and keeps it
// until it is killed or told to end.
class OtherProcess {
 public:
  // If a pipe cannot be made, the constructor returns with pid_ and state_ still -1, so state()
  // reports -1 and End does nothing. Otherwise it blocks until the child writes its state byte or
  // exits, so the mutex is already held by the child when the constructor returns.
  OtherProcess(std::string_view name, const NamedObjectRoots& roots) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    pid_ = fork();
    // The child closes the pipe ends it does not use, so that once the parent closes release_ no
    // writer of toChild is left and the read loop below ends.
    if (pid_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      const auto mutex = CreateNamedMutex(name, roots);
      // A state of value n is sent as the character '0' + n, and the parent subtracts '0' again.
      const char state = static_cast<char>('0' + static_cast<int>(mutex->State()));
      // If the byte cannot be sent, the child exits with 1. The parent's read then sees end of
      // file and state_ stays -1.
      if (write(toParent[1], &state, 1) != 1) _exit(1);
      char ignored;
      // Holds the mutex until read returns 0, when the parent closes release_, or fails. No data
      // is ever sent on this pipe.
      while (read(toChild[0], &ignored, 1) > 0) {
      }
      // _exit skips the atexit handlers and static destructors that fork copied from the test
      // process.
      _exit(0);
    }
    // Without closing its copy of toParent[1], the parent's read below would never see end of file
    // if the child died before writing.
    close(toParent[1]);
    close(toChild[0]);
    release_ = toChild[1];
    char state = 0;
    // On a failed fork pid_ is negative, so no read is attempted and state_ stays -1.
    if (pid_ > 0 && read(toParent[0], &state, 1) == 1) state_ = state - '0';
    close(toParent[0]);
  }
  // Kills a child that is still running; after an earlier End this does nothing, because End sets
  // pid_ to -1.
  ~OtherProcess() { End(SIGKILL); }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  // What CreateNamedMutex gave it; -1 when it did not tell.
  int state() const { return state_; }

  // Killed with `signal`, or 0: let it end on its own.
  void End(int signal) {
    // A failed pipe or fork, or an earlier End, leaves pid_ at or below 0, so End is a no-op then.
    if (pid_ <= 0) return;
    if (signal != 0) kill(pid_, signal);
    // Closing the release pipe lets an unsignalled child (signal 0) leave its read loop and exit.
    // waitpid then reaps it, so no zombie is left.
    close(release_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  // -1 before the fork, after End, or when the pipes could not be made.
  pid_t pid_ = -1;
  // Write end of the pipe the child blocks on; closing it releases the child.
  int release_ = -1;
  int state_ = -1;
};

// Turns a state into the int that OtherProcess::state() reports, so the two can be compared.
constexpr int Code(NamedMutexState state) {
  return static_cast<int>(state);
}

// For each way the holder ends, the lock file stays in runtime/korvane, yet a fresh creation still
// gets kCreated. What blocks a later creator is therefore the live holder, not the file.
TEST(NamedMutex, ExistsWhileAnotherLiveProcessHoldsItHoweverThatProcessEnds) {
  struct Case {
    const char* how;
    int signal;
  };
  const Case cases[] = {{"ends normally", 0}, {"is killed", SIGKILL}, {"is terminated", SIGTERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    test::TempDir runtime;
    // tmpRoot does not exist, so only the runtime folder can hold the lock; the check after End
    // looks for the file there.
    const NamedObjectRoots roots{.runtimeDir = runtime.path().string(), .tmpRoot = "/nonexistent"};

    OtherProcess first(kName, roots);
    ASSERT_EQ(first.state(), Code(NamedMutexState::kCreated));
    // A second start, in this process and in another one, finds it.
    EXPECT_EQ(CreateNamedMutex(kName, roots)->State(), NamedMutexState::kAlreadyExists);
    OtherProcess second(kName, roots);
    EXPECT_EQ(second.state(), Code(NamedMutexState::kAlreadyExists));
    // The second process ends normally before the first one ends, so only the first still holds
    // the name.
    second.End(0);
    // Another name is another mutex.
    EXPECT_EQ(CreateNamedMutex("other", roots)->State(), NamedMutexState::kCreated);

    // With signal 0 the first process exits on its own once its release pipe closes; otherwise it
    // dies from the signal while holding the mutex.
    first.End(c.signal);
    // Its file stays behind and must not block the next start.
    EXPECT_TRUE(fs::exists(runtime / "korvane" / (std::string(kName) + ".lock")));
    const auto next = CreateNamedMutex(kName, roots);
    EXPECT_EQ(next->State(), NamedMutexState::kCreated) << next->Error();
    // next still holds the name, so the temporary process sees kAlreadyExists; its destructor
    // kills it at the end of the statement.
    EXPECT_EQ(OtherProcess(kName, roots).state(), Code(NamedMutexState::kAlreadyExists));
  }
}

// Within one process the name is freed by destroying the owning object; no other process is
// involved.
TEST(NamedMutex, IsFreeAgainWhenItsObjectIsDestroyed) {
  test::TempDir runtime;
  const NamedObjectRoots roots{.runtimeDir = runtime.path().string()};
  auto held = CreateNamedMutex(kName, roots);
  ASSERT_EQ(held->State(), NamedMutexState::kCreated) << held->Error();
  EXPECT_EQ(CreateNamedMutex(kName, roots)->State(), NamedMutexState::kAlreadyExists);
  // Destroying the object is what frees the name: the next creation gets kCreated again.
  held.reset();
  EXPECT_EQ(CreateNamedMutex(kName, roots)->State(), NamedMutexState::kCreated);
}

// An empty runtimeDir sends the mutex to tmpRoot/korvane-<euid>, which must be a real folder with
// mode 0700.
TEST(NamedMutex, WithoutARuntimeFolderLivesInAPrivateFolderUnderTmp) {
  test::TempDir tmp;
  const NamedObjectRoots roots{.runtimeDir = "", .tmpRoot = tmp.path()};
  // '/', '\\' and '%' each become '%' plus their two-digit hex code, so "a/b\\c%" is stored as
  // "a%2Fb%5Cc%25.lock". Because '%' is escaped too, two different names never share a file.
  const auto mutex = CreateNamedMutex("a/b\\c%", roots);
  ASSERT_EQ(mutex->State(), NamedMutexState::kCreated) << mutex->Error();
  const fs::path folder = tmp / ("korvane-" + std::to_string(geteuid()));
  struct stat status {};
  // lstat, not stat, so the mode checked is the folder's own and not that of a link's target.
  ASSERT_EQ(lstat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A name never reaches outside the folder.
  EXPECT_TRUE(fs::exists(folder / "a%2Fb%5Cc%25.lock"));
  // Another process escapes the name the same way and so meets the same lock.
  EXPECT_EQ(OtherProcess("a/b\\c%", roots).state(), Code(NamedMutexState::kAlreadyExists));
}

// Each case plants something at the folder's or the lock file's path before CreateNamedMutex runs.
// Each must give kUnavailable, an error holding its reason, that same error in the log, and
// nothing created at elsewhere.
TEST(NamedMutex, RefusesAFolderOrFileThatOthersCouldHavePlanted) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& folder, const fs::path& elsewhere);
    const char* reason;
  };
  const Case cases[] = {
      {"a link in the folder's place, to a private folder",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory(elsewhere);
         // The link's target is private, so the link is refused for being a link, not for the
         // target's mode.
         fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
         fs::create_directory_symlink(elsewhere, folder);
       },
       "is not a folder"},
      {"a dangling link in the folder's place",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       },
       "is not a folder"},
      {"a file in the folder's place",
       [](const fs::path& folder, const fs::path&) { test::WriteFileBytes(folder, "x"); },
       "is not a folder"},
      {"a folder others may write",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         // perms::all is mode 0777, which the expected reason "mode 777" names.
         fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
       },
       "open to other users (mode 777"},
      {"a link in the lock file's place",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
         // The folder itself is valid here; only the lock file's name is a link. The expected
         // reason is the system's ELOOP message.
         fs::create_symlink(elsewhere, folder / (std::string(kName) + ".lock"));
       },
       "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir tmp;
    const fs::path folder = tmp / ("korvane-" + std::to_string(geteuid()));
    const fs::path elsewhere = tmp / "elsewhere";
    c.plant(folder, elsewhere);
    // Collects what is logged while it lives, so the error can be found in the log text.
    test::RecordingLog log;
    const auto mutex = CreateNamedMutex(kName, {.runtimeDir = "", .tmpRoot = tmp.path()});
    EXPECT_EQ(mutex->State(), NamedMutexState::kUnavailable);
    EXPECT_NE(mutex->Error().find(c.reason), std::string::npos) << mutex->Error();
    EXPECT_NE(log.text().find(mutex->Error()), std::string::npos) << log.text();
    // Nothing was made through the planted name.
    EXPECT_FALSE(fs::exists(elsewhere / (std::string(kName) + ".lock")));
    EXPECT_FALSE(fs::is_regular_file(elsewhere));
  }
}

// An absolute XDG_RUNTIME_DIR is kept; a relative, empty or unset one gives an empty runtimeDir.
// tmpRoot is "/tmp" in every case.
TEST(NamedMutex, RootsComeFromTheEnvironment) {
  struct Case {
    const char* runtime;  // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/run/user/1000", "/run/user/1000"}, {"relative/dir", ""}, {"", ""}, {nullptr, ""}};
  const char* saved = getenv("XDG_RUNTIME_DIR");
  // The value is copied, because setenv may invalidate the pointer that getenv returned.
  const std::string savedValue = saved != nullptr ? saved : "";
  for (const Case& c : cases) {
    if (c.runtime != nullptr) {
      setenv("XDG_RUNTIME_DIR", c.runtime, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    const NamedObjectRoots roots = NamedObjectRootsFromEnvironment();
    EXPECT_EQ(roots.runtimeDir, c.expected) << (c.runtime ? c.runtime : "(unset)");
    EXPECT_EQ(roots.tmpRoot, "/tmp");
  }
  // Puts back the variable as it was before the test, including unset.
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace korvane::platform
