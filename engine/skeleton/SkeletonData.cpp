/*
 * Looks up parts of a parsed skeleton by name or by position through two small templates. Results
 * point into the data's own vectors, so they stay valid only while that SkeletonData lives, and a
 * miss gives null.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
template <typename T>
const T* byName(const std::vector<T>& items, const std::string& name) {
    // A linear scan: when names repeat, the first one stored wins.
    for (const T& item : items)
        if (item.name == name) return &item;
    return nullptr;
}
template <typename T>
const T* byIndex(const std::vector<T>& items, int index) {
    // Checked while still signed, so -1 gives null instead of wrapping to a huge size_t.
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<size_t>(index)];
}
}  // namespace

const SkeletonAnimation* SkeletonData::getAnimation(int index) const { return byIndex(animations, index); }
const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    return byName(animations, name);
}
const SkeletonSkin* SkeletonData::getSkin(int index) const { return byIndex(skins, index); }
const SkeletonSkin* SkeletonData::findSkin(const std::string& name) const { return byName(skins, name); }
const SkeletonBoneData* SkeletonData::findBone(const std::string& name) const { return byName(bones, name); }
const SkeletonSlotData* SkeletonData::findSlot(const std::string& name) const { return byName(slots, name); }

}  // namespace engine
