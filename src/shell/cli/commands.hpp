// The commands of korvane-cli. Each takes the arguments after its name and
// returns the exit status: 0 done, 1 the work failed, 2 bad usage.
#pragma once

#include <string>
#include <vector>

namespace korvane::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunCheck(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunKeys(const std::vector<std::string>& args);
int RunSettings(const std::vector<std::string>& args);
int RunListen(const std::vector<std::string>& args);
int RunUsb(const std::vector<std::string>& args);

}  // namespace korvane::cli
