// "CurrentInd.ini": the running indices that number the files the program
// writes, so numbering goes on after a restart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "config/load_report.hpp"

namespace korvane {

inline constexpr char kIndexFileName[] = "CurrentInd.ini";

struct FileIndices {
  std::int32_t savefileind = 0;  // "<FILE_IND>" of text file names
  std::int32_t jpegind = 0;      // the same for image names
  std::int32_t jpegind2 = 0;     // kept and written back unchanged
  friend bool operator==(const FileIndices&, const FileIndices&) = default;
};

// The indices of "CurrentInd.ini" in `folder`; 0 for what is missing.
// `report`, when given, tells whether the file was there and what of it
// was ignored.
FileIndices ReadIndexFile(const std::filesystem::path& folder, LoadReport* report = nullptr);
// Replaces the file atomically; false when it cannot be written, with the
// cause logged, or put into `why` when it is given.
bool WriteIndexFile(const std::filesystem::path& folder, const FileIndices& indices,
                    std::string* why = nullptr);

}  // namespace korvane
