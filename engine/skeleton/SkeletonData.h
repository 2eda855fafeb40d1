// Parsed skeleton export (JSON + atlas): names, setup values, skins, events and animation timing.
// Immutable once built; nodes made from the same files share one instance.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SkeletonBoneData {
    std::string name;
    std::string parent;  // "" for a root bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlotData {
    std::string name;
    std::string bone;
    std::string attachment;  // "" when the slot shows nothing in the setup pose
};

struct SkeletonSkin {
    std::string name;
    // slot name -> attachment names, in file order
    std::vector<std::pair<std::string, std::vector<std::string>>> attachments;
};

// One fired event (also the record handed to event listeners).
struct SkeletonEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimation {
    std::string name;
    int index = 0;
    float duration = 0;
    std::vector<SkeletonEvent> events;  // sorted by time, file order among equal times
};

struct AtlasRegion {
    std::string name;
    std::map<std::string, std::string> values;  // "xy", "size", "rotate", ... as written
};

struct AtlasPage {
    std::string name;  // image file name as written in the atlas
    std::map<std::string, std::string> values;
    std::vector<AtlasRegion> regions;
};

class SkeletonData {
public:
    float width = 0, height = 0;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonSkin> skins;
    std::map<std::string, SkeletonEvent> eventDefaults;
    std::vector<SkeletonAnimation> animations;
    std::vector<AtlasPage> pages;

    int getAnimationCount() const { return static_cast<int>(animations.size()); }
    const SkeletonAnimation* getAnimation(int index) const;
    const SkeletonAnimation* findAnimation(const std::string& name) const;
    int getSkinCount() const { return static_cast<int>(skins.size()); }
    const SkeletonSkin* getSkin(int index) const;
    const SkeletonSkin* findSkin(const std::string& name) const;
    const SkeletonBoneData* findBone(const std::string& name) const;
    const SkeletonSlotData* findSlot(const std::string& name) const;
};

// The deepest the format nests is about ten levels (a deform key's vertices inside an
// animation); deeper text is refused.
constexpr int kMaxSkeletonJsonDepth = 32;
// An exported skeleton of a scene is a few hundred kilobytes; a file many times that is not one.
constexpr std::size_t kMaxSkeletonJsonBytes = 8u * 1024 * 1024;

// Fills `out` from skeleton JSON text; positions and sizes are multiplied by `scale`.
// On failure returns false with a reason in `error`; `out` is then unspecified.
bool readSkeletonJson(const std::string& text, float scale, SkeletonData& out, std::string& error);

// Reads atlas text into pages and regions. Never fails: lines it cannot place are skipped.
std::vector<AtlasPage> readAtlas(const std::string& text);

}  // namespace engine
