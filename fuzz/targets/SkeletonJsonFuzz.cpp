// Skeleton exports: any text gives a skeleton or a reason, and a skeleton's look-ups hold.
#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    engine::SkeletonData skeleton;
    std::string error;
    if (engine::readSkeletonJson(fuzzing::text(data, size), 0.5f, skeleton, error)) {
        for (int i = 0; i < skeleton.getAnimationCount(); ++i) {
            const engine::SkeletonAnimation* animation = skeleton.getAnimation(i);
            FUZZ_CHECK(animation != nullptr);
            // Only checks that the name is found: with two animations of one name the look-up may
            // return the other one.
            FUZZ_CHECK(skeleton.findAnimation(animation->name) != nullptr);
            // Starts at 1 to compare each event with the one before it. Equal times pass, so 0, 1,
            // 1 is in order and 1, 0 is not.
            for (size_t e = 1; e < animation->events.size(); ++e) {
                FUZZ_CHECK(!(animation->events[e].time < animation->events[e - 1].time));
            }
        }
        // The count itself is the first index past the end, and must give null like the negative
        // skin index below.
        FUZZ_CHECK(skeleton.getAnimation(skeleton.getAnimationCount()) == nullptr);
        FUZZ_CHECK(skeleton.getSkin(-1) == nullptr);
        for (const engine::SkeletonSlotData& slot : skeleton.slots) skeleton.findBone(slot.bone);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
