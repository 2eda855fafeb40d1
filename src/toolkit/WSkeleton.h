// The game's skeletal animations: a skeleton node with a simpler playing interface (by name or
// index, always on track 0, always from the setup pose), and a plain node that owns one such
// skeleton and can swap it for another at run time, keeping its time scale and its listeners.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonNode.h"

namespace wcustom {

class WSkeleton : public engine::SkeletonNode {
public:
    // Null only when allocation fails; missing or damaged files give a skeleton with no
    // animations and no skins (logged by the runtime).
    static WSkeleton* createWithFile(const std::string& json, const std::string& atlas, float scale);

    virtual std::function<void()> getFuncOnEndAnimation() const { return funcOnEndAnimation; }
    virtual void setFuncOnEndAnimation(std::function<void()> fn) { funcOnEndAnimation = std::move(fn); }

    // A name the skeleton does not have plays nothing and runs funcOnEndAnimation at once, inside
    // this call (set your state before calling); the current animation keeps playing.
    void addAnimation(const std::string& name, const bool& loop);
    // Stops first; an index past the last animation then plays nothing.
    void addAnimation(int index, const bool& loop);
    // Clears every track (their end listeners fire) and puts the skeleton in the setup pose.
    void stopAnimation();

    // Index of the animation on track 0, -1 when none.
    int getAnimationId() const;
    std::string getAnimationName() const;
    int getCountAnimation() const;
    // Out of range / unknown: nothing.
    void changeSkin(int index);
    void changeSkin(const std::string& name);

protected:
    WSkeleton() = default;

private:
    void startOnTrack(const engine::SkeletonAnimation* animation, bool loop);
    std::function<void()> funcOnEndAnimation;
};

}  // namespace wcustom

class SkeletonAnimationCustom : public engine::Node {
public:
    static SkeletonAnimationCustom* createWithFile(const std::string& json, const std::string& atlas);
    // An empty name gives a node without a skeleton.
    static SkeletonAnimationCustom* createWithName(const std::string& name);
    ~SkeletonAnimationCustom() override;

    bool init(const std::string& json, const std::string& atlas);
    // Keeps the current skeleton when either name matches the current one; otherwise swaps in a
    // new skeleton with this node's time scale and listeners. Empty names do nothing.
    void setFrame(const std::string& json, const std::string& atlas);
    void setFrameWithName(const std::string& name);
    void setTimeScale(const float& scale);
    float getTimeScale() const { return timeScale; }

    void addAnimation(const std::string& name, const bool& loop);
    void addAnimation(const int& index, const bool& loop);
    // Hooks the four listeners below onto the current skeleton.
    void registerListenser();

    virtual std::string getJsonPath() const { return jsonPath; }
    virtual std::string getDataFile() const { return dataFile; }
    virtual std::string getAtlasFile() const { return atlasFile; }

    void stopAnimation();
    void changeSkin(const int& index);
    void changeSkin(const std::string& name);
    int getAnimationId() const;
    std::string getAnimationName() const;
    int getCountAnimation() const;

    wcustom::WSkeleton* getSkeleton() const { return skeleton.get(); }

    std::function<void(int trackIndex)> funcOnStart;
    std::function<void(int trackIndex)> funcOnEnd;
    std::function<void(int trackIndex, int loopCount)> funcOnComplete;
    std::function<void(int trackIndex, engine::SkeletonEvent* event)> funcOnEvent;

protected:
    SkeletonAnimationCustom() = default;

private:
    static void dropListeners(wcustom::WSkeleton* skeleton);

    engine::RefPtr<wcustom::WSkeleton> skeleton;
    std::string jsonPath;
    std::string dataFile;
    std::string atlasFile;
    float timeScale = 1.0f;
};
