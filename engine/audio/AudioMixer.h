// The newer audio back end: an id per playing sound, per-sound volume, loop and state, and finish
// callbacks. Headless: sounds have no length unless one is declared for their file name; a
// non-looping sound with a declared length finishes after that much frame time spent playing.
// Finish callbacks are always posted to the GL thread; a stopped sound calls none.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"

namespace engine {

namespace audio {

enum class SoundState { Unknown, Playing, Paused, Stopped };

class AudioMixer {
public:
    static constexpr int INVALID_ID = -1;
    using FinishCallback = std::function<void(int id, const std::string& name)>;

    static AudioMixer* getInstance();

    void lazyInit();  // idempotent
    // Returns the sound's id (from 0, never reused); -1 when the file is missing.
    int play(const std::string& name, bool loop = false, float volume = 1);
    void stop(int id);
    void stopAll();
    void pause(int id);
    void resume(int id);
    void pauseAll();
    void resumeAll();
    void setVolume(int id, float volume);  // clamped to [0, 1]
    float getVolume(int id) const;         // 0 for an id not playing
    void setLoop(int id, bool loop);
    bool isLoop(int id) const;
    // The declared length of the sound's file; -1 when none was declared.
    float getDuration(int id) const;
    SoundState getState(int id) const;
    void setFinishCallback(int id, FinishCallback callback);

    // Declares the length of every sound played from `name` from now on (seconds > 0).
    void setAssumedDuration(const std::string& name, float seconds);
    std::size_t soundCount() const { return sounds_.size(); }

    // Ends sound `id` as if it had reached its end: its callback is posted to the GL thread.
    void finish(int id);
    // Back to the state of a fresh process (ids start at 0 again, no declared lengths).
    void resetForTests();

private:
    struct Sound {
        std::string name;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        double elapsed = 0;
        FinishCallback onFinish;
    };
    AudioMixer() = default;
    void record(const char* operation, const std::string& name, int id, bool loop, float volume);
    // The sound playing (or paused) under `id`; null when there is none.
    Sound* findSound(int id);
    const Sound* findSound(int id) const;
    // The sound's file name, "" for none.
    static const std::string& nameOf(const Sound* sound);
    void ensureClock();
    void advance(float dt);

    bool initialised_ = false;
    int nextId_ = 0;
    std::map<int, Sound> sounds_;
    std::map<std::string, float> durations_;
    RefPtr<RefCounted> clock_;  // the scheduler target of the per-frame length count
};

}  // namespace audio

namespace testing {
// Finishes a mixer sound as if it had played to its end.
void finishSound(int id);
}  // namespace testing

}  // namespace engine
