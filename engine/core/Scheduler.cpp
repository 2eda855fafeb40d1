/*
 * Runs callbacks for targets through two lists that own the entries and a table of per-target
 * records pointing into them. Scheduling links a new entry to its target's record; removal only
 * marks the entry and unlinks it, and purge() frees it once no phase is running. Serial numbers
 * from one counter tell a phase which timers were made after it began. The lists and records have
 * no lock and belong to the GL thread, while posted functions have their own mutex.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/core/GLThread.h"

namespace engine {

Scheduler* Scheduler::getMain() {
    // Never destroyed, as the director is: objects released at exit may still reach it.
    static Scheduler* instance = new Scheduler();
    return instance;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    resetForTests();
}

void Scheduler::forgetDestroyedTarget(RefCounted* target) {
    getMain()->forget(target);
}

// `paused` matters only when the record is created; a target that already has entries keeps its
// current state. Entries store the address of the record, which holds because unordered_map does
// not move its elements when it grows. The flag on the target must match the presence of a record.
Scheduler::TargetRecord& Scheduler::recordFor(RefCounted* target, bool paused) {
    auto it = records_.find(target);
    if (it == records_.end()) {
        it = records_.emplace(target, TargetRecord()).first;
        it->second.paused = paused;
        target->hasSchedulerEntries_ = true;
    }
    return it->second;
}

// Call this after unlinking an entry, and do not use an iterator or reference to the record
// afterwards. The paused state goes with the record.
void Scheduler::dropRecordIfEmpty(RefCounted* target) {
    auto it = records_.find(target);
    if (it == records_.end()) return;
    if (it->second.frameEntry == nullptr && it->second.timers.empty()) {
        records_.erase(it);
        target->hasSchedulerEntries_ = false;
    }
}

// Leaves the entry in its list, since a phase may be holding a pointer to it. The caller must
// clear or replace the record's own pointer.
void Scheduler::removeFrameEntry(FrameEntry* entry) {
    entry->removed = true;
    entry->record = nullptr;
    purgeNeeded_ = true;
}

void Scheduler::removeTimer(Timer* timer) {
    timer->removed = true;
    timer->record = nullptr;
    purgeNeeded_ = true;
}

namespace {

// Moves the removed items of `list` to the end of `dead`, keeping the order of the others.
template <typename T>
void takeRemoved(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& dead) {
    auto firstRemoved = std::stable_partition(list.begin(), list.end(),
                                              [](const std::unique_ptr<T>& item) { return !item->removed; });
    dead.insert(dead.end(), std::make_move_iterator(firstRemoved), std::make_move_iterator(list.end()));
    list.erase(firstRemoved, list.end());
}

}  // namespace

void Scheduler::purge() {
    // While a phase runs, nothing is freed; its closing purge() does the work.
    if (!purgeNeeded_ || iterating_ > 0) return;
    // Freed only once both lists are whole again: a callback may hold the last reference to an
    // object whose destruction unschedules its own entries, which comes back here.
    std::vector<std::unique_ptr<FrameEntry>> deadEntries;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    takeRemoved(frameEntries_, deadEntries);
    takeRemoved(timers_, deadTimers);
    // Cleared before the dead items are destroyed on return, so that a removal made by their
    // destructors sets it again and is handled by the nested purge().
    purgeNeeded_ = false;
}

// ---- Per-frame entries --------------------------------------------------------------------

void Scheduler::scheduleEveryFrame(RefCounted* target, Callback callback, int priority, bool paused) {
    assertGLThread("Scheduler::scheduleEveryFrame");
    if (!target || !callback) return;
    TargetRecord& record = recordFor(target, paused);
    // The old entry is only marked here; the record's pointer to it is overwritten below.
    if (record.frameEntry) removeFrameEntry(record.frameEntry);
    auto entry = std::make_unique<FrameEntry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->serial = nextSerial_++;
    entry->record = &record;
    // Taken before the entry is moved into the list. The list owns it, the record only points to
    // it.
    record.frameEntry = entry.get();
    // After every live entry of the same or lower priority.
    auto pos = std::upper_bound(frameEntries_.begin(), frameEntries_.end(), priority,
                                [](int p, const std::unique_ptr<FrameEntry>& e) { return p < e->priority; });
    frameEntries_.insert(pos, std::move(entry));
    purge();
}

void Scheduler::unscheduleEveryFrame(RefCounted* target) {
    auto it = records_.find(target);
    if (it == records_.end() || !it->second.frameEntry) return;
    removeFrameEntry(it->second.frameEntry);
    // Must be null before dropRecordIfEmpty(), which would otherwise keep the record.
    it->second.frameEntry = nullptr;
    dropRecordIfEmpty(target);
    purge();
}

bool Scheduler::isScheduledEveryFrame(const RefCounted* target) const {
    auto it = records_.find(target);
    return it != records_.end() && it->second.frameEntry != nullptr;
}

void Scheduler::updateFrameEntries(float dt) {
    purge();
    ++iterating_;
    const std::uint64_t limit = nextSerial_;
    frameSnapshot_.clear();
    // Callbacks may insert into the middle of frameEntries_, which would shift positions under a
    // direct loop.
    for (const auto& entry : frameEntries_) frameSnapshot_.push_back(entry.get());
    // The snapshot stays valid: removed entries are only freed by purge(), after the phase.
    std::vector<FrameEntry*> snapshot;
    snapshot.swap(frameSnapshot_);
    for (FrameEntry* entry : snapshot) {
        // `removed` has to be tested first, because a removed entry has a null record.
        if (entry->removed || entry->serial >= limit || entry->record->paused) continue;
        // Keeps the target alive if its callback drops the last other reference. Should it die
        // when this goes out of scope, its entries are only marked, as iterating_ is still above
        // zero.
        RefPtr<RefCounted> hold(entry->target);
        // Copy: the callback may replace its own entry.
        Callback callback = entry->callback;
        callback(dt);
    }
    snapshot.clear();
    // Hands the buffer back so its capacity serves the next frame.
    frameSnapshot_.swap(snapshot);
    --iterating_;
    purge();
}

// ---- Timers -------------------------------------------------------------------------------

void Scheduler::schedule(Callback callback, RefCounted* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    assertGLThread("Scheduler::schedule");
    if (!target || !callback) return;
    TargetRecord& record = recordFor(target, paused);
    auto existing = record.timers.find(key);
    // Replacing a key starts afresh: the new timer has zero elapsed time and fire count and goes
    // to the end of the order.
    if (existing != record.timers.end()) {
        removeTimer(existing->second);
        record.timers.erase(existing);
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    // Negative times count as zero. An interval of zero is reached on any step, so the timer fires
    // in each unpaused timer phase until its repeats run out.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->serial = nextSerial_++;
    timer->record = &record;
    record.timers.emplace(key, timer.get());
    timers_.push_back(std::move(timer));
    purge();
}

void Scheduler::schedule(Callback callback, RefCounted* target, float interval, bool paused, const std::string& key) {
    // With no delay, the first fire comes after one full interval.
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, RefCounted* target, float delay, bool paused,
                             const std::string& key) {
    // A repeat of zero means a single fire. With no delay either, it comes in the next timer
    // phase.
    schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
}

void Scheduler::unschedule(const std::string& key, RefCounted* target) {
    auto it = records_.find(target);
    if (it == records_.end()) return;
    auto timer = it->second.timers.find(key);
    if (timer == it->second.timers.end()) return;
    removeTimer(timer->second);
    it->second.timers.erase(timer);
    dropRecordIfEmpty(target);
    purge();
}

bool Scheduler::isScheduled(const std::string& key, const RefCounted* target) const {
    auto it = records_.find(target);
    return it != records_.end() && it->second.timers.count(key) > 0;
}

// A null target is never recorded, so the lookup returns before the pointer is used.
void Scheduler::unscheduleAll(RefCounted* target) {
    auto it = records_.find(target);
    if (it == records_.end()) return;
    if (it->second.frameEntry) removeFrameEntry(it->second.frameEntry);
    // The timers are marked but not erased one by one, because the whole record goes next.
    for (auto& timer : it->second.timers) removeTimer(timer.second);
    records_.erase(it);
    target->hasSchedulerEntries_ = false;
    purge();
}

void Scheduler::forget(RefCounted* target) {
    unscheduleAll(target);
}

void Scheduler::updateTimers(float dt) {
    purge();
    ++iterating_;
    const std::uint64_t limit = nextSerial_;
    // Index loop: timers added during the phase are appended and skipped by their serial.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* timer = timers_[i].get();
        // Skipped timers gain no time, so a paused one resumes with what it had. The null record
        // of a removed timer is never reached.
        if (timer->removed || timer->serial >= limit || timer->record->paused) continue;
        timer->elapsed += dt;
        timer->sinceFire += dt;
        const bool firstWithDelay = timer->fired == 0 && timer->delay > 0.0;
        const double threshold = firstWithDelay ? timer->delay : timer->interval;
        // The small tolerance stops rounding from delaying a fire by a frame. With interval 0.5
        // and steps of 0.2, elapsed reaches 0.6 at the third step: the timer fires, reports 0.6
        // and keeps 0.1. Two steps later it is at 0.5 and fires again, reporting 0.4.
        if (timer->elapsed + 1e-6 < threshold) continue;
        timer->elapsed -= threshold;
        // A leftover of a whole interval or more is dropped, which limits a long step to one fire:
        // interval 0.5 and a step of 1.3 leave 0.8, which becomes 0.
        if (timer->elapsed + 1e-6 >= timer->interval) timer->elapsed = 0.0;
        // The tolerance can let a timer fire slightly early, leaving a tiny negative remainder.
        if (timer->elapsed < 0.0) timer->elapsed = 0.0;
        const float sinceFire = static_cast<float>(timer->sinceFire);
        timer->sinceFire = 0.0;
        ++timer->fired;
        RefPtr<RefCounted> hold(timer->target);
        Callback callback;
        // `fired` already counts this fire: with repeat 2 the third one makes 3 > 2 and is the
        // last.
        if (timer->repeat != REPEAT_FOREVER && timer->fired > timer->repeat) {
            // Last fire: the timer leaves before its callback, so the callback may schedule
            // the same key again.
            callback = std::move(timer->callback);
            RefCounted* target = timer->target;
            auto record = records_.find(target);
            if (record != records_.end()) {
                // The key is read from the timer itself, which stays allocated until purge() runs
                // after the phase.
                record->second.timers.erase(timer->key);
                removeTimer(timer);
                dropRecordIfEmpty(target);
            }
        } else {
            // Copied, because the callback may unschedule or replace its own timer while running.
            callback = timer->callback;
        }
        callback(sinceFire);
    }
    --iterating_;
    purge();
}

// Has no effect on a target without entries, since there is no record to hold the state.
void Scheduler::pauseTarget(RefCounted* target) {
    auto it = records_.find(target);
    if (it != records_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(RefCounted* target) {
    auto it = records_.find(target);
    if (it != records_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const RefCounted* target) const {
    auto it = records_.find(target);
    return it != records_.end() && it->second.paused;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    // Removed timers can still be in the list during a phase and are not counted.
    for (const auto& timer : timers_) n += timer->removed ? 0 : 1;
    return n;
}

std::size_t Scheduler::frameEntryCount() const {
    std::size_t n = 0;
    for (const auto& entry : frameEntries_) n += entry->removed ? 0 : 1;
    return n;
}

// ---- Posted functions ---------------------------------------------------------------------

void Scheduler::postToGLThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(function));
}

std::size_t Scheduler::postedCount() const {
    std::lock_guard<std::mutex> lock(postedMutex_);
    return posted_.size();
}

void Scheduler::runPostedFunctions() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Taking the batch under the lock and running it outside lets a function post again
        // without deadlock; what it posts waits for the next call.
        batch.swap(posted_);
    }
    for (auto& function : batch) function();
}

void Scheduler::resetForTests() {
    // Flags are cleared while the records still list the targets. Keys are const so that the
    // queries can look up const pointers.
    for (auto& record : records_) const_cast<RefCounted*>(record.first)->hasSchedulerEntries_ = false;
    records_.clear();
    // Callbacks may own objects whose destruction reaches back into the scheduler: move the
    // lists out before they are destroyed.
    auto entries = std::move(frameEntries_);
    auto timers = std::move(timers_);
    frameEntries_.clear();
    timers_.clear();
    frameSnapshot_.clear();
    purgeNeeded_ = false;
    iterating_ = 0;
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // These functions are destroyed on return, after the lock is released, so their captured
        // objects may post from their destructors.
        posted.swap(posted_);
    }
    entries.clear();
    timers.clear();
}

}  // namespace engine
