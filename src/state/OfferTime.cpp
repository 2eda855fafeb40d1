/*
 * Rejects NaN and infinities before the cap is applied, so std::min sees only finite positive
 * values.
 */
#include "state/OfferTime.h"

#include <algorithm>
#include <cmath>

namespace offer_time {

double bounded(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds <= 0) return 0;
    return std::min(milliseconds, kMaxMilliseconds);
}

}  // namespace offer_time
