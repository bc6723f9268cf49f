// A program folder of its own holding the formatter component (libtavlin.so
// and codes.txt), registered in a registry of its own through
// KORVANE_REGISTRY, so that tests never meet the user's registry.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace korvane::test {

class FormatterFolder {
 public:
  // Copies the component and registers it with korvane-regsvr; throws when
  // that fails. `registered` false leaves the registry empty.
  explicit FormatterFolder(bool registered = true);
  ~FormatterFolder();

  std::filesystem::path folder() const { return root_.path() / "program"; }
  std::filesystem::path registry() const { return root_.path() / "registry"; }
  std::string library() const { return (folder() / "libtavlin.so").string(); }

 private:
  TempDir root_;
};

}  // namespace korvane::test
