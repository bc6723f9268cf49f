// The settings record shared by the user-interface thread and the reader
// link's thread. Every access is a whole copy in or out under one lock, held
// only for the copy; nobody keeps a reference into the record.
#pragma once

#include <mutex>

#include "config/settings.hpp"

namespace korvane {

class SettingsRecord {
 public:
  tSettings Copy() const;
  void Store(const tSettings& settings);

  TabList CopyTabList() const;
  void StoreTabList(const TabList& tabs);

  // Read-modify-write of the record under the lock, for changes that must
  // not interleave with a concurrent store (such as `pendingtab`).
  template <typename Change>
  void Update(Change&& change) {
    std::lock_guard lock(mutex_);
    change(settings_);
  }

 private:
  mutable std::mutex mutex_;
  tSettings settings_;
};

}  // namespace korvane
