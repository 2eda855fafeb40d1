// A node that plays the game's skeletal animations: data from a JSON export plus an atlas,
// tracks of animations advanced by its per-frame update, and start / end / complete / event
// listeners fired by the rules of SkeletonAnimationState. Nothing is evaluated or drawn beyond
// the draw record (which names the animation on track 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderPass.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimationState.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonNode : public Node {
public:
    // Never null: when a file is missing or does not parse the node is empty (isLoaded() false).
    static SkeletonNode* createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);

    SkeletonNode();
    ~SkeletonNode() override;

    // Loads into this node (tracks cleared, skin and pose reset); false, one log line and an
    // empty node when a file is missing or does not parse. Parsed data is shared for the run.
    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    bool isLoaded() const { return loaded_; }
    // Never null (an empty data object when nothing is loaded).
    const SkeletonData* getData() const { return data_.get(); }

    bool setSkin(const std::string& name);
    bool setSkin(int index);
    const std::string& getSkinName() const { return skinName_; }

    void resetToSetupPose();
    void resetBonesToSetupPose();
    void resetSlotsToSetupPose();
    const std::vector<SkeletonBoneData>& getBonePose() const { return bones_; }
    const std::vector<SkeletonSlotData>& getSlotPose() const { return slots_; }

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void setDebugBones(bool on) { debugBones_ = on; }
    bool getDebugBones() const { return debugBones_; }
    void setDebugSlots(bool on) { debugSlots_ = on; }
    bool getDebugSlots() const { return debugSlots_; }

    // False, and nothing changes (no listener runs), when there is no such animation.
    bool play(int track, const std::string& animationName, bool loop);
    bool play(int track, int animationIndex, bool loop);
    void clearTrack(int track = 0);
    void clearTracks();
    const SkeletonTrackEntry* getCurrent(int track = 0) const { return state_.getCurrent(track); }

    void setOnStart(SkeletonAnimationState::TrackFn fn) { state_.setOnStart(std::move(fn)); }
    void setOnEnd(SkeletonAnimationState::TrackFn fn) { state_.setOnEnd(std::move(fn)); }
    void setOnComplete(SkeletonAnimationState::CompleteFn fn) { state_.setOnComplete(std::move(fn)); }
    void setOnEvent(SkeletonAnimationState::EventFn fn) { state_.setOnEvent(std::move(fn)); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    bool playAnimation(int track, const SkeletonAnimation* animation, bool loop);

    std::shared_ptr<const SkeletonData> data_;
    bool loaded_ = false;
    std::string skinName_;
    std::vector<SkeletonBoneData> bones_;
    std::vector<SkeletonSlotData> slots_;
    SkeletonAnimationState state_;
    float timeScale_ = 1;
    bool debugBones_ = false;
    bool debugSlots_ = false;
    DrawCommand drawCommand_;
};

}  // namespace engine
