/*
 * Zero defects gives one status; any other count gives two.
 */
#include "delivery/read_statuses.hpp"

namespace korvane {

std::vector<StatusPush> ReadStatuses(std::int32_t defects) {
  if (defects == 0) return {{kStatusReadOk, 0}};
  return {{kStatusReadingError, 3000}, {kStatusReady, 0}};
}

}  // namespace korvane
