// Friends' pictures on the levels they have reached, as the stored friend list says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapVisit.h"
#include "scenes/MapItem.h"
#include "scenes/MapScene.h"
#include "state/AvatarObj.h"

namespace {

std::vector<const AvatarObj*> picturesOn(const MapItem* item) {
    std::vector<const AvatarObj*> found;
    for (const engine::Node* child : item->getChildren()) {
        if (const auto* picture = dynamic_cast<const AvatarObj*>(child)) found.push_back(picture);
    }
    return found;
}

StructFriendFacebook onLevel(const std::string& id, const std::string& level) {
    StructFriendFacebook f;
    f.id = id;
    f.target = level;
    return f;
}

TEST(MapFriends, AtMostThreePicturesStandOnALevelAndLevelTextsThatAreNoLevelPlaceNone) {
    MapPreset preset = MapPreset::upTo(20, 20);
    // The texts that are no level each point at a level of their own, so a reader that took a
    // number's start would put a picture there.
    preset.friends = {onLevel("f1", "5"),    onLevel("f2", "5"),   onLevel("f3", "5"),  onLevel("f4", "5"),
                      onLevel("f5", "abc"),  onLevel("f6", "0"),   onLevel("f7", "400"), onLevel("f8", "5x"),
                      onLevel("f9", ""),     onLevel("f10", "7x"), onLevel("f11", " 8"), onLevel("f12", "+9"),
                      onLevel("f13", "-10"), onLevel("f14", "4294967307"), onLevel("f15", "11.0")};
    MapVisit visit(preset);
    ASSERT_TRUE(visit.enter());
    const std::vector<const AvatarObj*> five = picturesOn(visit.node(5));
    ASSERT_EQ(five.size(), 3u);
    const struct {
        float x, y;
        int z;
    } places[] = {{0, 100, -1}, {-20, 130, -2}, {20, 160, -3}};
    for (const auto& place : places) {
        const bool there = std::any_of(five.begin(), five.end(), [&](const AvatarObj* p) {
            return p->getPosition() == engine::Vec2(place.x, place.y) && p->getLocalZOrder() == place.z &&
                   p->getScale() == 0.65f;
        });
        EXPECT_TRUE(there) << "(" << place.x << ", " << place.y << ") z " << place.z;
    }
    for (int level = 1; level <= MapScene::kLevelCount; ++level) {
        if (level != 5) {
            EXPECT_TRUE(picturesOn(visit.node(level)).empty()) << level;
        }
    }
}

}  // namespace
