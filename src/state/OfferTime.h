// An offer's time left as the server sends it, bounded before an end time is computed from it,
// so no countdown built on it can overflow its fields.
#pragma once

namespace offer_time {

// Ten thousand days in milliseconds.
constexpr double kMaxMilliseconds = 10000.0 * 86400000.0;

// 0 (no countdown) for anything that is not a finite number above 0; at most kMaxMilliseconds.
double bounded(double milliseconds);

}  // namespace offer_time
