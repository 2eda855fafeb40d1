// The animated decorations inside the map, built once from the authored table: each on its
// parent at its place, with its animation, time scale and timing.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/ui/ScrollView.h"
#include "scenes/MapLayout.h"
#include "scenes/MapScene.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

namespace {

// A looping animation plays for good; one that does not loop plays again `repeatDelay` after
// each of its ends, for as long as the node lives (the delay runs as the node's own action).
void startAnimation(SkeletonAnimationCustom* node, const maplayout::Decoration& entry) {
    const std::string name = entry.animation;
    if (!entry.loop) {
        const float wait = entry.repeatDelay;
        node->funcOnComplete = [node, name, wait](int, int) {
            node->runAction(engine::Sequence::create(
                engine::DelayTime::create(wait),
                engine::CallFunc::create([node, name] { node->addAnimation(name, false); })));
        };
    }
    node->addAnimation(name, entry.loop);
}

}  // namespace

void MapScene::addResources() {
    decorations_.clear();
    for (const maplayout::Decoration& entry : maplayout::decorations()) {
        engine::Node* parent = nullptr;
        switch (entry.parent) {
            case maplayout::DecorationParent::ScrollView: parent = scrollView_; break;
            case maplayout::DecorationParent::LowerLayer: parent = lowerDecorations_; break;
            case maplayout::DecorationParent::UpperLayer: parent = upperDecorations_; break;
        }
        if (parent == nullptr) continue;
        engine::Node* node = nullptr;
        if (entry.sprite) {
            node = WSprite::create(entry.name);
        } else if (SkeletonAnimationCustom* skeleton = SkeletonAnimationCustom::createWithName(entry.name)) {
            skeleton->setTimeScale(entry.timeScale);
            if (entry.startDelay > 0) {
                skeleton->runAction(engine::Sequence::create(
                    engine::DelayTime::create(entry.startDelay),
                    engine::CallFunc::create([skeleton, entry] { startAnimation(skeleton, entry); })));
            } else {
                startAnimation(skeleton, entry);
            }
            node = skeleton;
        }
        if (node == nullptr) continue;
        node->setPosition(entry.position);
        parent->addChild(node, entry.z);
        decorations_.push_back(node);
    }
}
