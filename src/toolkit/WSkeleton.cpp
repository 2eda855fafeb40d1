/*
 * Plays skeletal animations on track 0 and wraps the skeleton in a node that can exchange it.
 * Calls on the wrapper go down to the current skeleton and do nothing, or return -1, an empty name
 * or 0, when there is none. Events come back up through hooks that capture the wrapper's raw
 * pointer, so these hooks are cleared before the wrapper dies or lets a skeleton go. The wrapper
 * stores the time scale itself and hands it to each new skeleton.
 */
#include "toolkit/WSkeleton.h"

#include <new>

namespace wcustom {

WSkeleton* WSkeleton::createWithFile(const std::string& json, const std::string& atlas, float scale) {
    auto* skeleton = new (std::nothrow) WSkeleton();
    if (!skeleton) return nullptr;
    // The result of loading is not tested, so the caller gets a skeleton even when the files could
    // not be read.
    skeleton->initWithFile(json, atlas, scale);
    skeleton->init();
    skeleton->resetToSetupPose();
    skeleton->autorelease();
    skeleton->setCascadeColorEnabled(true);
    skeleton->setCascadeOpacityEnabled(true);
    skeleton->setDebugBones(false);
    skeleton->setDebugSlots(false);
    return skeleton;
}

// Resetting the slots and the pose clears what the previous animation left behind, so parts the
// new animation does not move start from the setup pose. The caller has already stopped the old
// tracks and checked that the animation is not null.
void WSkeleton::startOnTrack(const engine::SkeletonAnimation* animation, bool loop) {
    play(0, animation->index, loop);
    resetSlotsToSetupPose();
    resetToSetupPose();
}

void WSkeleton::addAnimation(const std::string& name, const bool& loop) {
    const engine::SkeletonAnimation* animation = getData()->findAnimation(name);
    if (!animation) {
        // Whoever waits for the end of this animation goes on at once.
        if (const std::function<void()> fn = funcOnEndAnimation) fn();
        return;
    }
    // Stopping fires the old entry's end, whose listener may drop this node.
    const engine::RefPtr<WSkeleton> keep(this);
    stopAnimation();
    startOnTrack(animation, loop);
}

// The stop comes before the lookup here, so an index without an animation leaves the skeleton
// still in its setup pose, whereas an unknown name leaves the old animation playing.
void WSkeleton::addAnimation(int index, const bool& loop) {
    const engine::RefPtr<WSkeleton> keep(this);
    stopAnimation();
    const engine::SkeletonAnimation* animation = getData()->getAnimation(index);
    if (!animation) return;
    startOnTrack(animation, loop);
}

void WSkeleton::stopAnimation() {
    clearTracks();
    resetSlotsToSetupPose();
    resetToSetupPose();
}

// The index stored in the track entry counts only if the skeleton's data still has an animation of
// the same name there; otherwise the answer is -1, as for an empty track.
int WSkeleton::getAnimationId() const {
    const engine::SkeletonTrackEntry* entry = getCurrent(0);
    if (!entry) return -1;
    const engine::SkeletonAnimation* animation = getData()->getAnimation(entry->animationIndex);
    return animation && animation->name == entry->animationName ? entry->animationIndex : -1;
}

std::string WSkeleton::getAnimationName() const {
    const engine::SkeletonTrackEntry* entry = getCurrent(0);
    return entry ? entry->animationName : std::string();
}

int WSkeleton::getCountAnimation() const {
    return getData()->getAnimationCount();
}

void WSkeleton::changeSkin(int index) {
    // With three skins, 0 to 2 pass this check, while -1 and 3 leave the skin as it is.
    if (index < 0 || index >= getData()->getSkinCount()) return;
    setSkin(index);
}

void WSkeleton::changeSkin(const std::string& name) {
    setSkin(name);
}

}  // namespace wcustom

// ---- SkeletonAnimationCustom --------------------------------------------------------------

SkeletonAnimationCustom* SkeletonAnimationCustom::createWithFile(const std::string& json, const std::string& atlas) {
    auto* node = new (std::nothrow) SkeletonAnimationCustom();
    if (!node) return nullptr;
    node->init(json, atlas);
    node->autorelease();
    return node;
}

SkeletonAnimationCustom* SkeletonAnimationCustom::createWithName(const std::string& name) {
    auto* node = new (std::nothrow) SkeletonAnimationCustom();
    if (!node) return nullptr;
    if (!name.empty()) {
        node->init(name + ".json", name + ".atlas");
    } else {
        // Only the plain node is initialised; a skeleton can still be given later through setFrame
        // or setFrameWithName.
        node->engine::Node::init();
    }
    node->autorelease();
    return node;
}

SkeletonAnimationCustom::~SkeletonAnimationCustom() {
    // The skeleton may outlive this node when someone else holds it.
    dropListeners(skeleton.get());
}

void SkeletonAnimationCustom::dropListeners(wcustom::WSkeleton* s) {
    if (!s) return;
    s->setOnStart(nullptr);
    s->setOnEnd(nullptr);
    s->setOnComplete(nullptr);
    s->setOnEvent(nullptr);
}

bool SkeletonAnimationCustom::init(const std::string& json, const std::string& atlas) {
    engine::Node::init();
    setFrame(json, atlas);
    return true;
}

// The new skeleton is created before the old one is touched, so a failed allocation changes
// nothing. The stored names are updated only once the swap is certain, because they decide whether
// the next call is skipped.
void SkeletonAnimationCustom::setFrame(const std::string& json, const std::string& atlas) {
    if (json.empty() || atlas.empty()) return;
    if (json == dataFile || atlas == atlasFile) return;
    engine::RefPtr<wcustom::WSkeleton> next(wcustom::WSkeleton::createWithFile(json, atlas, 1.0f));
    if (!next) return;  // allocation failed: keep what plays now
    if (skeleton) {
        // The old skeleton may live on if someone else holds it, so it must stop reporting to this
        // node before it is removed.
        dropListeners(skeleton.get());
        skeleton->removeFromParent(true);
    }
    jsonPath = json;
    dataFile = json;
    atlasFile = atlas;
    skeleton = next;
    addChild(skeleton.get(), 0);
    skeleton->setPosition(engine::Vec2(0.0f, 0.0f));
    skeleton->setTimeScale(timeScale);
    registerListenser();
}

void SkeletonAnimationCustom::setFrameWithName(const std::string& name) {
    if (!name.empty()) setFrame(name + ".json", name + ".atlas");
}

void SkeletonAnimationCustom::setTimeScale(const float& scale) {
    timeScale = scale;
    if (skeleton) skeleton->setTimeScale(scale);
}

void SkeletonAnimationCustom::addAnimation(const std::string& name, const bool& loop) {
    if (skeleton) skeleton->addAnimation(name, loop);
}

void SkeletonAnimationCustom::addAnimation(const int& index, const bool& loop) {
    if (skeleton) skeleton->addAnimation(index, loop);
}

// Each hook reads its callback when the event arrives, so funcOnStart and the others can be set or
// changed at any time without registering again. The callback is copied before the call, so it may
// replace itself while running.
void SkeletonAnimationCustom::registerListenser() {
    if (!skeleton) return;
    skeleton->setOnStart([this](int track) {
        if (auto fn = funcOnStart) fn(track);
    });
    skeleton->setOnEnd([this](int track) {
        if (auto fn = funcOnEnd) fn(track);
    });
    skeleton->setOnComplete([this](int track, int loops) {
        if (auto fn = funcOnComplete) fn(track, loops);
    });
    skeleton->setOnEvent([this](int track, const engine::SkeletonEvent& event) {
        // The callback takes a non-const pointer, so it gets a local copy; the pointer is valid
        // only during the call.
        engine::SkeletonEvent copy = event;
        if (auto fn = funcOnEvent) fn(track, &copy);
    });
}

void SkeletonAnimationCustom::stopAnimation() {
    if (skeleton) skeleton->stopAnimation();
}

void SkeletonAnimationCustom::changeSkin(const int& index) {
    if (skeleton) skeleton->changeSkin(index);
}

void SkeletonAnimationCustom::changeSkin(const std::string& name) {
    if (skeleton) skeleton->changeSkin(name);
}

int SkeletonAnimationCustom::getAnimationId() const {
    return skeleton ? skeleton->getAnimationId() : -1;
}

std::string SkeletonAnimationCustom::getAnimationName() const {
    return skeleton ? skeleton->getAnimationName() : std::string();
}

int SkeletonAnimationCustom::getCountAnimation() const {
    return skeleton ? skeleton->getCountAnimation() : 0;
}
