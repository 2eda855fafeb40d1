// Tracks of playing animations and the listener rules: what fires, in which order, on which update.
// Owned by a skeleton node; knows nothing of the scene graph, so it can be driven by any clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonTrackEntry {
    std::string animationName;
    int animationIndex = 0;
    bool loop = false;
    float time = 0;          // scaled time since the entry started
    int completedLoops = 0;  // cycles completed so far
    const SkeletonAnimation* animation = nullptr;

    // Bookkeeping of the firing rules.
    uint64_t serial = 0;
    bool started = false;
    bool freshCycle = true;  // the next update is the first of a cycle
    double cycleTime = 0;    // time into the current cycle
};

class SkeletonAnimationState {
public:
    using TrackFn = std::function<void(int track)>;
    using CompleteFn = std::function<void(int track, int loopCount)>;
    using EventFn = std::function<void(int track, const SkeletonEvent& event)>;

    // Most cycles a looping entry completes in one update; the rest of the time is skipped silently.
    static constexpr int kMaxCyclesPerUpdate = 1000;

    // Replaces whatever plays on `track` (`animation` must outlive the entry: it belongs to the
    // node's shared data); an unfinished previous entry gets its end at once.
    void play(int track, const SkeletonAnimation& animation, bool loop);
    void clearTrack(int track);
    void clearTracks();
    // Drops every entry without firing anything (the data they point into is going away).
    void reset() { tracks_.clear(); }
    const SkeletonTrackEntry* getCurrent(int track) const;
    bool empty() const { return tracks_.empty(); }

    // Advances every entry by `scaledDelta` and fires listeners; nothing when it is 0 or less.
    void update(float scaledDelta);

    void setOnStart(TrackFn fn) { onStart_ = std::move(fn); }
    void setOnEnd(TrackFn fn) { onEnd_ = std::move(fn); }
    void setOnComplete(CompleteFn fn) { onComplete_ = std::move(fn); }
    void setOnEvent(EventFn fn) { onEvent_ = std::move(fn); }

private:
    bool stillCurrent(int track, uint64_t serial) const;
    // Fires events with key time in (from, to], plus those at 0 when `withZero`; false when a
    // listener replaced or cleared the entry.
    bool fireEvents(int track, uint64_t serial, double from, double to, bool withZero);
    void fireStart(int track);
    void fireEnd(int track);
    void fireComplete(int track, int count);

    std::map<int, SkeletonTrackEntry> tracks_;
    uint64_t nextSerial_ = 1;
    TrackFn onStart_, onEnd_;
    CompleteFn onComplete_;
    EventFn onEvent_;
};

}  // namespace engine
