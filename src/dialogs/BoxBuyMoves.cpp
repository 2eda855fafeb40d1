/*
 * Builds the out-of-moves panel with fixed texts, an offer picture, two buttons and a row of task
 * pictures with counts. Creation fills the row with sample tasks through the same setMission that
 * callers use later, and each call replaces the whole row. The row lives in its own node, so it
 * can be emptied without touching the rest of the panel.
 */
#include "dialogs/BoxBuyMoves.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "dialogs/MissionRow.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxBuyMoves* BoxBuyMoves::create() {
    auto* box = new (std::nothrow) BoxBuyMoves();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxBuyMoves::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::BuyMoves);
    background_ = DialogFrame::addPanel(this, look);
    // Everything below hangs on the panel, so without it init fails and create gives no box.
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    if (WLabel* header = DialogFrame::addLabel(background_, "NO MORE MOVES!", 80, Vec2(size.x / 2, 980)))
        header->setColor(engine::Color3B(255, 255, 0));
    DialogFrame::addLabel(background_, "Continue Play On For", 40, Vec2(size.x / 2, 500));
    if (WSprite* offer = DialogFrame::addPicture(background_, "img_booster_buy_bg.png", Vec2(size.x / 2, 330))) {
        if (WSprite* item = DialogFrame::addPicture(offer, "img_support_item_bg.png", Vec2(120, 10)))
            item->setAnchorPoint(Vec2(0.5f, 0.0f));
    }
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    buyButton_ = DialogFrame::addButton(background_, "btn_buynows.png", Vec2(size.x / 2, 100), nullptr);
    // The node must exist before setMission runs, which uses it without a null test. It stands at
    // the panel's middle, so row coordinates count from there: y = -110 is 110 points below the
    // middle.
    missionNode_ = engine::Node::create();
    missionNode_->setPosition(size / 2);
    background_->addChild(missionNode_);
    setMission({{"ig_fruit1_0.png", 1, 2},
                {"ig_fruit2_0.png", 6, 5},
                {"ig_fruit5_0.png", 6, 7},
                {"ig_fruit5_0.png", 6, 7},
                {"ig_fruit5_0.png", 10, 7}});
    return true;
}

// The old children are offered to the pool while they still hang on the node; after
// removeAllChildren there would be none left to hand over. An empty list simply leaves the row
// empty.
void BoxBuyMoves::setMission(std::vector<StructMission> missions) {
    WPoolManager::getInstance()->privateChildrenObject(missionNode_);
    missionNode_->removeAllChildren(true);
    const int n = static_cast<int>(missions.size());
    for (int i = 0; i < n; ++i) {
        const StructMission& mission = missions[static_cast<std::size_t>(i)];
        const float x = missionX(i, n);
        if (WSprite* picture = DialogFrame::addPicture(missionNode_, mission.name, Vec2(x, -110), 5))
            picture->setAnchorPoint(Vec2(0.5f, 0.0f));
        addMissionCount(missionNode_, x, mission.done, mission.target);
    }
}
