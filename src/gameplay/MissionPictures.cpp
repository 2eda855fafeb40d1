/*
 * Pairs fruit bodies with missions by index and changes each body in place, stopping at the
 * shorter list. A fruit task sets kind, lock state and level and starts a jump; task kinds 3 and 5
 * hang a tagged sprite on the body, and other kinds leave it untouched.
 */
#include "gameplay/MissionPictures.h"

#include <algorithm>
#include <string>

#include "gameplay/BoardSupport.h"
#include "gameplay/FruitSprite.h"
#include "toolkit/WSprite.h"

void dressMissionPictures(const std::vector<FruitSprite*>& pictures, const std::vector<StructMission>& missions,
                          bool lock, const std::vector<int>& unlockKinds) {
    const std::size_t count = std::min(pictures.size(), missions.size());
    for (std::size_t i = 0; i < count; ++i) {
        FruitSprite* piece = pictures[i];
        const StructMission& mission = missions[i];
        if (piece == nullptr) continue;
        // A fruit task's id is a fruit code from 1; anything lower names no fruit.
        if (mission.kind == 2 && mission.id >= 1) {
            // Codes run through nine kinds per level: id 12 gives kind 11 % 9 + 1 = 3 here and
            // level 11 / 9 + 1 = 2 below.
            const int kind = (mission.id - 1) % 9 + 1;
            piece->setID(kind, true);
            piece->setPositionY(piece->getPositionY() + 64.0f);
            if (lock) {
                piece->lockFruit(true);
                if (std::find(unlockKinds.begin(), unlockKinds.end(), kind) != unlockKinds.end()) piece->lockFruit(false);
            }
            piece->setLevel((mission.id - 1) / 9 + 1, false);
            piece->activeEffectLevel(nullptr, nullptr);
            piece->jump();
        } else if (mission.kind == 3 || mission.kind == 5) {
            // Removing the tagged child first keeps a body that is dressed again from stacking two
            // pictures.
            piece->removeChildByTag(kMissionPictureTag);
            const std::string picture =
                mission.kind == 3 ? formatName("ig_effect_map%d.png", mission.id) : std::string("ig_bee1.png");
            if (WSprite* sprite = WSprite::create(picture)) {
                sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
                piece->addChild(sprite, 0, kMissionPictureTag);
            }
        }
    }
}
