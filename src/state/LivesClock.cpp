/*
 * Derives the lives from the distance to the full moment: 1000000 ms ahead is 1.11 periods, so two
 * lives are missing, three are left and the next comes in 100000 ms.
 */
#include "state/LivesClock.h"

#include <cmath>

namespace lives {

Reading read(double fullAt, double now) {
    Reading r;
    const double ahead = fullAt - now;
    // Written as a negation so that a NaN also gives the full reading.
    if (!(ahead > 0)) return r;
    const double missing = std::ceil(ahead / kRefillMilliseconds);
    // Compared as a double first, because a huge value would not fit the int cast.
    r.lives = missing >= kMaxLives ? 0 : kMaxLives - static_cast<int>(missing);
    const double rest = std::fmod(ahead, kRefillMilliseconds);
    r.untilNextLife = rest > 0 ? rest : kRefillMilliseconds;
    return r;
}

}  // namespace lives
