// The simple audio back end: one music channel and fire-and-forget effects. Headless: it plays
// nothing audible, resolves files through the file layer and records every call in AudioLog.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace audio {

struct PlayingEffect {
    int id;
    std::string name;
    bool paused;
};

class SimpleAudio {
public:
    static SimpleAudio* getInstance();

    void preloadMusic(const std::string& name);
    // Replaces the music playing, if any. A missing file stops the old music and plays nothing.
    void playMusic(const std::string& name, bool loop);
    void stopMusic(bool keepData = true);
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);  // clamped to [0, 1]
    float getMusicVolume() const { return musicVolume_; }
    bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    // The music started last and not stopped since ("" when none); paused music counts.
    std::string currentMusic() const { return musicPlaying_ ? music_ : std::string(); }

    void preloadEffect(const std::string& name);
    // Returns the effect's id (from 1, never reused); 0 when the file is missing.
    int playEffect(const std::string& name, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);  // clamped to [0, 1]
    float getEffectsVolume() const { return effectsVolume_; }
    // Looping effects not stopped yet (one-shot effects are recorded and forgotten).
    std::vector<PlayingEffect> playingEffects() const;

    bool isPreloaded(const std::string& name) const { return preloaded_.count(name) > 0; }
    // Back to the state of a fresh process (ids start at 1 again).
    void resetForTests();

private:
    SimpleAudio() = default;
    void record(const char* operation, const std::string& name = "", int id = 0, bool loop = false,
                float volume = 1, float pitch = 1, float pan = 0, float gain = 1);

    std::string music_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    int nextEffectId_ = 1;
    std::map<int, PlayingEffect> looping_;
    std::set<std::string> preloaded_;
};

}  // namespace audio
}  // namespace engine
