// Saving the running file indices to "CurrentInd.ini" each time one
// advances, for one run of the program.
#pragma once

#include <filesystem>

#include "config/index_file.hpp"
#include "platform/common/desktop.hpp"

namespace korvane {

// A save that fails (a folder that cannot be written, a full disk) is shown
// to the operator and logged once, not once per document, and again only
// after a save has worked in between. The indices go on in memory all the
// same, so no document of the run takes a number another one has written.
class IndexSaver {
 public:
  void Save(const std::filesystem::path& folder, const FileIndices& indices,
            platform::Desktop& desktop);

 private:
  bool failing_ = false;
};

}  // namespace korvane
