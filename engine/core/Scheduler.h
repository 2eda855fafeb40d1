// Per-frame entries, keyed timers and the run-on-GL-thread queue, stepped by the director.
//
// Phases: per-frame entries (by priority, lowest first, then registration order), timers (in
// registration order), posted functions (first in, first out). Entries added during a phase wait
// for the next phase of their kind; removed entries are never called again. Targets are not
// owned: each is retained only while its callback runs, and a destroyed target loses its entries.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class RefCounted;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Repeat count of a timer that never stops.
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX;

    // The scheduler of the frame loop, never destroyed: the director steps it, and the services
    // (downloads, audio, the host bridge) post to it and register with it from below the director.
    static Scheduler* getMain();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame entry per target; registering again replaces it (new priority, new place).
    void scheduleEveryFrame(RefCounted* target, Callback callback, int priority, bool paused);
    void unscheduleEveryFrame(RefCounted* target);
    bool isScheduledEveryFrame(const RefCounted* target) const;

    // Fires first when its time reaches `delay` (if > 0) else `interval`, then every `interval`,
    // 1 + repeat times in all; interval 0 fires every frame. At most one fire per frame, no
    // catch-up. The callback receives the time since the previous fire. (target, key) names
    // the timer; scheduling an existing key replaces it.
    void schedule(Callback callback, RefCounted* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, RefCounted* target, float interval, bool paused, const std::string& key);
    void scheduleOnce(Callback callback, RefCounted* target, float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, RefCounted* target);
    bool isScheduled(const std::string& key, const RefCounted* target) const;
    // Timers and the per-frame entry of the target.
    void unscheduleAll(RefCounted* target);

    // A paused target's entries are neither called nor accumulate time.
    void pauseTarget(RefCounted* target);
    void resumeTarget(RefCounted* target);
    bool isTargetPaused(const RefCounted* target) const;

    // Callable from any thread; runs on the GL thread in the posted-functions phase.
    void postToGLThread(std::function<void()> function);
    std::size_t postedCount() const;

    // Frame phases (the director calls them in order).
    void updateFrameEntries(float dt);
    void updateTimers(float dt);
    void runPostedFunctions();

    std::size_t timerCount() const;
    std::size_t frameEntryCount() const;

    // Drops every entry and posted function.
    void resetForTests();

    // Called by a reference-counted object's destructor when it had entries.
    static void forgetDestroyedTarget(RefCounted* target);

private:
    struct TargetRecord;
    struct FrameEntry {
        RefCounted* target;
        Callback callback;
        int priority;
        std::uint64_t serial;
        TargetRecord* record;
        bool removed = false;
    };
    struct Timer {
        RefCounted* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned int repeat;
        unsigned int fired = 0;
        double elapsed = 0.0;
        double sinceFire = 0.0;
        std::uint64_t serial;
        TargetRecord* record;
        bool removed = false;
    };
    struct TargetRecord {
        bool paused = false;
        FrameEntry* frameEntry = nullptr;
        std::unordered_map<std::string, Timer*> timers;
    };

    TargetRecord& recordFor(RefCounted* target, bool paused);
    void dropRecordIfEmpty(RefCounted* target);
    void removeFrameEntry(FrameEntry* entry);
    void removeTimer(Timer* timer);
    void purge();
    void forget(RefCounted* target);

    std::vector<std::unique_ptr<FrameEntry>> frameEntries_;  // sorted by priority, then serial
    std::vector<std::unique_ptr<Timer>> timers_;             // registration order
    std::unordered_map<const RefCounted*, TargetRecord> records_;
    std::vector<FrameEntry*> frameSnapshot_;
    std::uint64_t nextSerial_ = 1;
    bool purgeNeeded_ = false;
    int iterating_ = 0;

    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine
