/*
 * Places three tilted star slots and fills them with earned stars, at once or as a timed sequence.
 * addStarSlots() makes the empty slots, and showStarSlots() can run on them again because it
 * clears each slot before filling it. Stars and flashes are children of their slot, so they share
 * its tilt.
 */
#include "dialogs/StarSlots.h"

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "toolkit/CustomActions.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

constexpr const char* kEmpty = "img_map_mission_star_1.png";
constexpr const char* kEarned = "img_map_mission_star_2.png";
constexpr float kStep = 0.2f;

}  // namespace

StarSlotArray addStarSlots(engine::Node* parent, float centreX, float sideY, float middleY) {
    StarSlotArray slots{};
    slots[0] = DialogFrame::addPicture(parent, kEmpty, Vec2(centreX - 130, sideY));
    slots[1] = DialogFrame::addPicture(parent, kEmpty, Vec2(centreX, middleY));
    slots[2] = DialogFrame::addPicture(parent, kEmpty, Vec2(centreX + 130, sideY));
    if (slots[0]) slots[0]->setRotation(-35);
    if (slots[2]) slots[2]->setRotation(35);
    return slots;
}

// Null slots are skipped but keep their index, so the timing of the others does not shift. Sound
// needs animate as well, since a still star ends its turn early.
void showStarSlots(const StarSlotArray& slots, float delay, int stars, bool animate, bool sound) {
    for (int i = 0; i < 3; ++i) {
        WSprite* slot = slots[static_cast<std::size_t>(i)];
        if (!slot) continue;
        // Children go to the pool before removal, because afterwards the slot has none left to
        // hand over. This runs before the star count is checked, so unearned slots end up empty.
        WPoolManager::getInstance()->privateChildrenObject(slot);
        slot->removeAllChildren(true);
        if (i >= stars) continue;
        const Vec2 centre = DialogFrame::panelSize(slot) / 2;
        WSprite* star = DialogFrame::addPicture(slot, kEarned, centre);
        if (!star || !animate) continue;
        // With delay 1, the third star starts at 1.4, sounds at 1.54, flashes at 1.7, and its
        // flash is gone at 2.2.
        const float start = delay + kStep * static_cast<float>(i);
        star->setOpacity(0);
        star->setScale(3.0f);
        star->runAction(engine::Sequence::create(
            engine::DelayTime::create(start),
            engine::Spawn::create(engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1.0f))));
        if (sound) {
            star->runAction(engine::Sequence::create(engine::DelayTime::create(start + 0.14f),
                                                     engine::CallFunc::create([] {
                                                         WAudioControl::getInstance()->playEffectSound(
                                                             "snd_star.mp3", false, nullptr);
                                                     })));
        }
        WSprite* flash = DialogFrame::addPicture(slot, kEarned, centre);
        if (!flash) continue;
        flash->setOpacity(0);
        // The flash waits unseen, jumps to full opacity with a zero-length fade, then grows while
        // fading out.
        flash->runAction(engine::Sequence::create(
            engine::DelayTime::create(start + 0.3f), engine::FadeTo::create(0.0f, 255),
            engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleTo::create(0.5f, 1.4f)),
            AutoCleanObject::create()));
    }
}
