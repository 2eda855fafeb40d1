/*
 * Keeps a table of sounds by id in place of real playback and writes its playback commands to
 * AudioLog. play() adds an entry under a fresh id, the pause, volume and loop calls alter it, and
 * stop(), stopAll() or finish() removes it. Sounds whose file has a declared length are timed by
 * advance(), a per-frame callback that ensureClock() installs and that hands ended ids to
 * finish(). Calls on an id no longer in the table change nothing, though a stop or pause of one is
 * still logged.
 */
#include "engine/audio/AudioMixer.h"

#include <vector>

#include "engine/audio/AudioFiles.h"
#include "engine/audio/AudioLog.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace audio {

namespace {
// Frame times are float sums; a length that coincides with a frame must end on that frame.
constexpr double kEpsilon = 1e-5;

// The scheduler's target must be a RefCounted, which AudioMixer is not. RefCounted's constructor
// is protected, so an empty subclass is needed to make one.
class MixerClock : public RefCounted {};
}  // namespace

AudioMixer* AudioMixer::getInstance() {
    static AudioMixer* instance = new AudioMixer();
    return instance;
}

void AudioMixer::record(const char* operation, const std::string& name, int id, bool loop, float volume) {
    AudioLog::getInstance()->record(Backend::Mixer, operation, name, id, loop, volume);
}

AudioMixer::Sound* AudioMixer::findSound(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const AudioMixer::Sound* AudioMixer::findSound(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const std::string& AudioMixer::nameOf(const Sound* sound) {
    // Static, so that the reference returned for a null sound stays valid.
    static const std::string none;
    return sound ? sound->name : none;
}

void AudioMixer::lazyInit() {
    record("lazyInit", "", INVALID_ID, false, 1);
    initialised_ = true;
}

void AudioMixer::ensureClock() {
    if (!clock_) clock_ = RefPtr<RefCounted>::adopt(new MixerClock());
    Scheduler* scheduler = Scheduler::getMain();
    // Asks the scheduler, not just clock_, so repeated plays add no second callback and a lost
    // entry is renewed.
    if (!scheduler->isScheduledEveryFrame(clock_.get()))
        scheduler->scheduleEveryFrame(clock_.get(), [this](float dt) { advance(dt); }, 0, false);
}

int AudioMixer::play(const std::string& name, bool loop, float volume) {
    volume = clampVolume(volume);
    int id = INVALID_ID;
    if (soundFileExists(name)) {
        // Taken only when the file exists, so a missing file uses up no id.
        id = nextId_++;
        Sound sound;
        sound.name = name;
        sound.loop = loop;
        sound.volume = volume;
        sounds_[id] = std::move(sound);
        if (durations_.count(name)) ensureClock();
    }
    // Logged last so that the entry carries the new id, or -1 for a missing file, and the clamped
    // volume.
    record("play", name, id, loop, volume);
    return id;
}

void AudioMixer::stop(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) {
        record("stop", "", id, false, 0);
        return;
    }
    // Must precede the erase, since the name passed is a reference into the entry.
    record("stop", it->second.name, id, it->second.loop, it->second.volume);
    sounds_.erase(it);
}

void AudioMixer::stopAll() {
    record("stopAll", "", INVALID_ID, false, 0);
    sounds_.clear();
}

void AudioMixer::pause(int id) {
    Sound* sound = findSound(id);
    record("pause", nameOf(sound), id, false, 0);
    if (sound) sound->paused = true;
}

void AudioMixer::resume(int id) {
    Sound* sound = findSound(id);
    record("resume", nameOf(sound), id, false, 0);
    if (sound) sound->paused = false;
}

void AudioMixer::pauseAll() {
    record("pauseAll", "", INVALID_ID, false, 0);
    for (auto& [id, sound] : sounds_) sound.paused = true;
}

void AudioMixer::resumeAll() {
    record("resumeAll", "", INVALID_ID, false, 0);
    for (auto& [id, sound] : sounds_) sound.paused = false;
}

void AudioMixer::setVolume(int id, float volume) {
    volume = clampVolume(volume);
    Sound* sound = findSound(id);
    record("setVolume", nameOf(sound), id, false, volume);
    if (sound) sound->volume = volume;
}

float AudioMixer::getVolume(int id) const {
    const Sound* sound = findSound(id);
    return sound ? sound->volume : 0.f;
}

void AudioMixer::setLoop(int id, bool loop) {
    Sound* sound = findSound(id);
    record("setLoop", nameOf(sound), id, loop, 0);
    if (sound) sound->loop = loop;
}

bool AudioMixer::isLoop(int id) const {
    const Sound* sound = findSound(id);
    return sound && sound->loop;
}

float AudioMixer::getDuration(int id) const {
    const Sound* sound = findSound(id);
    if (!sound) return -1.f;
    auto d = durations_.find(sound->name);
    return d == durations_.end() ? -1.f : d->second;
}

SoundState AudioMixer::getState(int id) const {
    if (const Sound* sound = findSound(id)) return sound->paused ? SoundState::Paused : SoundState::Playing;
    // Ids below nextId_ were handed out once, so one missing from the table has ended. After two
    // plays nextId_ is 2: an ended id 1 is Stopped, while 2 is Unknown.
    return id >= 0 && id < nextId_ ? SoundState::Stopped : SoundState::Unknown;
}

void AudioMixer::setFinishCallback(int id, FinishCallback callback) {
    if (Sound* sound = findSound(id)) sound->onFinish = std::move(callback);
}

void AudioMixer::setAssumedDuration(const std::string& name, float seconds) {
    // Zero or a negative value withdraws the declaration, so stored lengths are always positive.
    if (seconds > 0)
        durations_[name] = seconds;
    else
        durations_.erase(name);
}

void AudioMixer::finish(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    // Callback and name are taken out before the erase destroys them. The posted closure carries
    // its own copies, as the entry is gone by then.
    FinishCallback callback = std::move(it->second.onFinish);
    const std::string name = it->second.name;
    sounds_.erase(it);
    record("finished", name, id, false, 0);
    if (callback) Scheduler::getMain()->postToGLThread([callback, id, name] { callback(id, name); });
}

void AudioMixer::advance(float dt) {
    // finish() erases from sounds_, which would invalidate the loop's iterator, so ended ids are
    // collected first. They finish in ascending order, the order in which they were started.
    std::vector<int> ended;
    for (auto& [id, sound] : sounds_) {
        if (sound.paused || sound.loop) continue;
        auto d = durations_.find(sound.name);
        if (d == durations_.end()) continue;
        sound.elapsed += dt;
        // Three frames of 0.1f add up to about 0.3000000045, just under a length of 0.3f, about
        // 0.3000000119. The epsilon ends that sound on the third frame instead of the fourth.
        if (sound.elapsed + kEpsilon >= d->second) ended.push_back(id);
    }
    for (int id : ended) finish(id);
}

void AudioMixer::resetForTests() {
    // Must come before the assignment, which drops clock_ and with it the key to the scheduler
    // entry.
    if (clock_) Scheduler::getMain()->unscheduleEveryFrame(clock_.get());
    *this = AudioMixer();
}

}  // namespace audio

namespace testing {
void finishSound(int id) { audio::AudioMixer::getInstance()->finish(id); }
}  // namespace testing

}  // namespace engine
