/*
 * Ties a scene node to shared skeleton data and its own animation state. Loading swaps in the data
 * and copies its bones and slots as this node's pose; the play calls look an animation up in that
 * data and pass it to the state, which the per-frame update then advances by scaled time. Calls
 * into the state can run listeners, so those paths first take a reference that keeps the node
 * alive until they return.
 */
#include "engine/skeleton/SkeletonNode.h"
#include "engine/base/Creation.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

namespace {
// One empty object stands in whenever nothing is loaded, which keeps data_ non-null and spares the
// other methods a check.
std::shared_ptr<const SkeletonData> emptyData() {
    static const auto empty = std::make_shared<const SkeletonData>();
    return empty;
}
}  // namespace

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // A missing or malformed file still gives a node (an empty skeleton), never null.
    auto* node = new (std::nothrow) SkeletonNode();
    if (node) node->initWithFile(jsonFile, atlasFile, scale);
    return autoreleasedOrNull(node, node != nullptr);
}

SkeletonNode::SkeletonNode() : data_(emptyData()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleFrameUpdate();
}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // Loading replaces the data the entries point into: they go first, silently.
    state_.reset();
    skinName_.clear();
    std::string error;
    std::shared_ptr<const SkeletonData> data = loadSkeletonData(jsonFile, atlasFile, scale, error);
    // Taken before the move below, which leaves `data` null.
    loaded_ = data != nullptr;
    data_ = loaded_ ? std::move(data) : emptyData();
    if (!loaded_) log("skeleton not loaded: %s", error.c_str());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(data_->width, data_->height));
    resetToSetupPose();
    return loaded_;
}

bool SkeletonNode::setSkin(const std::string& name) {
    const SkeletonSkin* skin = data_->findSkin(name);
    // An unknown skin leaves the current one in place.
    if (!skin) return false;
    skinName_ = skin->name;
    return true;
}

bool SkeletonNode::setSkin(int index) {
    const SkeletonSkin* skin = data_->getSkin(index);
    if (!skin) return false;
    skinName_ = skin->name;
    return true;
}

void SkeletonNode::resetToSetupPose() {
    resetBonesToSetupPose();
    resetSlotsToSetupPose();
}

// The pose is a copy because the data is const and may be shared with other nodes.
void SkeletonNode::resetBonesToSetupPose() { bones_ = data_->bones; }

void SkeletonNode::resetSlotsToSetupPose() { slots_ = data_->slots; }

bool SkeletonNode::play(int track, const std::string& animationName, bool loop) {
    return playAnimation(track, data_->findAnimation(animationName), loop);
}

bool SkeletonNode::play(int track, int animationIndex, bool loop) {
    return playAnimation(track, data_->getAnimation(animationIndex), loop);
}

// Both play overloads end here, with a failed lookup arriving as null. It and a negative track are
// refused before the state is touched.
bool SkeletonNode::playAnimation(int track, const SkeletonAnimation* animation, bool loop) {
    if (!animation || track < 0) return false;
    RefPtr<SkeletonNode> keep(this);  // an end listener may remove the node
    state_.play(track, *animation, loop);
    return true;
}

void SkeletonNode::clearTrack(int track) {
    RefPtr<SkeletonNode> keep(this);
    state_.clearTrack(track);
}

void SkeletonNode::clearTracks() {
    RefPtr<SkeletonNode> keep(this);
    state_.clearTracks();
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // A clean-up (removal from a parent) drops the per-frame entry; a later entry brings it back.
    if (!Director::getInstance()->getScheduler()->isScheduledEveryFrame(this)) scheduleFrameUpdate();
}

void SkeletonNode::update(float dt) {
    // Written as !(x > 0) so that NaN pauses the node just as zero and negative scales do.
    if (!(timeScale_ > 0) || state_.empty()) return;
    RefPtr<SkeletonNode> keep(this);
    const std::shared_ptr<const SkeletonData> data = data_;  // listeners may reload the node
    state_.update(dt * timeScale_);
}

void SkeletonNode::draw(Renderer* renderer, const Mat4&, std::uint32_t) {
    RenderPass::getInstance().queue(renderer, this, drawCommand_, DrawKind::Skeleton,
                                    Rect(0, 0, getContentSize().width, getContentSize().height));
    const SkeletonTrackEntry* entry = state_.getCurrent(0);
    // The record is reused between frames, so the text is emptied when track 0 has no entry;
    // otherwise the last animation's name would linger.
    drawCommand_.record().text = entry ? entry->animationName : std::string();
    drawCommand_.record().opacity = getDisplayedOpacity();
}

}  // namespace engine
