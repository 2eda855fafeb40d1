// Temporary path until the authored layout table is in: a plain zigzag across five columns
// over the whole map. It is a weak definition, so the authored table replaces it as soon as it
// is linked; this file goes once that table is in.
#include "scenes/MapLayout.h"

namespace maplayout {

__attribute__((weak)) const std::array<engine::Vec2, kLevelCount>& levelPoints() {
    static const std::array<engine::Vec2, kLevelCount> points = [] {
        std::array<engine::Vec2, kLevelCount> out{};
        for (int i = 0; i < kLevelCount; ++i) {
            const int phase = i % 8;
            const int column = phase <= 4 ? phase : 8 - phase;
            out[static_cast<std::size_t>(i)] = engine::Vec2(140.0f + 200.0f * static_cast<float>(column),
                                                            293.144f + 94.0f * static_cast<float>(i));
        }
        return out;
    }();
    return points;
}

}  // namespace maplayout
