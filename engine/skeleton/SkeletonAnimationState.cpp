/*
 * Advances animation tracks by a time delta and reports start, event, complete and end to
 * listeners. Listeners run in the middle of an update and may play or clear tracks, so each entry
 * carries a serial, and the code checks after a callback that the same entry is still in place
 * before touching it again. An update walks a snapshot of the track numbers, fires the events in
 * the time window just crossed, then handles completion: a one-shot entry is removed, a looping
 * one wraps into its next cycle.
 */
#include "engine/skeleton/SkeletonAnimationState.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {
// Frame times are sums of float deltas; keys that should coincide with a frame must not slip to the next.
constexpr double kEpsilon = 1e-5;
}  // namespace

void SkeletonAnimationState::play(int track, const SkeletonAnimation& animation, bool loop) {
    if (tracks_.count(track)) clearTrack(track);
    SkeletonTrackEntry entry;
    entry.animationName = animation.name;
    entry.animationIndex = animation.index;
    entry.loop = loop;
    entry.animation = &animation;
    entry.serial = nextSerial_++;
    tracks_[track] = entry;
}

void SkeletonAnimationState::clearTrack(int track) {
    // The entry is gone before the listener runs, so a nested clearTrack on the same track returns
    // here and end fires once.
    if (tracks_.erase(track) == 0) return;
    fireEnd(track);
}

void SkeletonAnimationState::clearTracks() {
    // Numbers are collected first because listeners may change the map; end then fires in
    // ascending track order, with the map already emptied.
    std::vector<int> cleared;
    for (const auto& [track, entry] : tracks_) cleared.push_back(track);
    tracks_.clear();
    for (int track : cleared) fireEnd(track);
}

const SkeletonTrackEntry* SkeletonAnimationState::getCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

// The track number alone is not enough: a listener may have replaced the entry with a new one on
// the same track, which has another serial.
bool SkeletonAnimationState::stillCurrent(int track, uint64_t serial) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.serial == serial;
}

void SkeletonAnimationState::fireStart(int track) {
    // Calls a copy, so a listener can replace the stored callback without destroying the function
    // that is running.
    if (TrackFn fn = onStart_) fn(track);
}
void SkeletonAnimationState::fireEnd(int track) {
    if (TrackFn fn = onEnd_) fn(track);
}
void SkeletonAnimationState::fireComplete(int track, int count) {
    if (CompleteFn fn = onComplete_) fn(track, count);
}

bool SkeletonAnimationState::fireEvents(int track, uint64_t serial, double from, double to, bool withZero) {
    // The entry (and so the animation pointer) may vanish inside a listener; keep what we walk.
    const SkeletonAnimation* animation = tracks_.at(track).animation;
    for (size_t i = 0; i < animation->events.size(); ++i) {
        const SkeletonEvent& key = animation->events[i];
        const double e = key.time;
        // The window is open at the start and closed at the end, so a key on a boundary fires
        // once: at 0.5, it fires for 0.2 to 0.5 and not again for 0.5 to 0.8. Keys at 0 lie
        // outside any such window and need withZero.
        const bool due = (e > from + kEpsilon && e <= to + kEpsilon) || (withZero && e <= kEpsilon);
        if (!due) continue;
        if (EventFn fn = onEvent_) {
            const SkeletonEvent copy = key;
            fn(track, copy);
        }
        if (!stillCurrent(track, serial)) return false;
    }
    return true;
}

void SkeletonAnimationState::update(float scaledDelta) {
    // Written as a negation so that NaN is rejected too.
    if (!(scaledDelta > 0)) return;
    // Tracks first added by a listener during this update wait for the next one; those removed are
    // skipped below.
    std::vector<int> order;
    for (const auto& [track, entry] : tracks_) order.push_back(track);

    for (int track : order) {
        auto found = tracks_.find(track);
        if (found == tracks_.end()) continue;
        const uint64_t serial = found->second.serial;
        // Looks the entry up afresh on each use, since a listener may have erased it; at() throws
        // for a missing track, so call it only while the entry is known to be current.
        auto entry = [&]() -> SkeletonTrackEntry& { return tracks_.at(track); };

        if (!entry().started) {
            entry().started = true;
            fireStart(track);
            if (!stillCurrent(track, serial)) continue;
        }
        entry().time += scaledDelta;
        const double duration = entry().animation->duration;

        if (!entry().loop) {
            const double from = entry().cycleTime;
            const double to = from + scaledDelta;
            const bool fresh = entry().freshCycle;
            entry().freshCycle = false;
            if (to + kEpsilon < duration) {
                entry().cycleTime = to;
                fireEvents(track, serial, from, to, fresh);
                continue;
            }
            // Time past the end is dropped: at 0.9 of 1.0, a delta of 0.3 fires keys up to 1.0,
            // then complete, then end.
            entry().cycleTime = duration;
            if (!fireEvents(track, serial, from, duration, fresh)) continue;
            entry().completedLoops = 1;
            fireComplete(track, 1);
            if (!stillCurrent(track, serial)) continue;
            // Removed before `end` runs, so a listener clearing the track finds nothing to end again.
            tracks_.erase(track);
            fireEnd(track);
            continue;
        }

        // A zero-length loop completes once per update, whatever the delta; it must not reach the
        // code below, where fmod by zero would give NaN.
        if (duration <= 0) {
            const bool fresh = true;
            if (!fireEvents(track, serial, 0, 0, fresh)) continue;
            const int count = ++entry().completedLoops;
            fireComplete(track, count);
            continue;
        }

        double from = entry().cycleTime;
        double remaining = scaledDelta;
        int cycles = 0;
        bool alive = true;
        while (alive) {
            const bool fresh = entry().freshCycle;
            entry().freshCycle = false;
            const double to = from + remaining;
            if (to + kEpsilon < duration) {
                entry().cycleTime = to;
                alive = fireEvents(track, serial, from, to, fresh);
                break;
            }
            if (!fireEvents(track, serial, from, duration, fresh)) break;
            const int count = ++entry().completedLoops;
            fireComplete(track, count);
            if (!stillCurrent(track, serial)) break;
            // With duration 1.0, from 0.8 and delta 2.5, the remainder goes 2.3, 1.3, 0.3: three
            // completions, ending at 0.3. The clamp covers an end reached slightly early through
            // kEpsilon.
            remaining = std::max(0.0, to - duration);
            from = 0;
            entry().cycleTime = 0;
            entry().freshCycle = true;
            if (++cycles >= kMaxCyclesPerUpdate) {
                // Keeps the phase within the cycle but fires none of the events skipped over,
                // including those at 0.
                entry().cycleTime = std::fmod(remaining, duration);
                entry().freshCycle = false;
                break;
            }
        }
    }
}

}  // namespace engine
