/*
 * Models the state of a music channel and of looping effects, and sends each command to AudioLog
 * through record(). Music is one name plus playing and paused flags, while only looping effects
 * are kept in a table, since nothing here would tell when a one-shot ends. Both kinds share the
 * set of preloaded names, but each has its own volume.
 */
#include "engine/audio/SimpleAudio.h"

#include "engine/audio/AudioFiles.h"
#include "engine/audio/AudioLog.h"

namespace engine {
namespace audio {

SimpleAudio* SimpleAudio::getInstance() {
    static SimpleAudio* instance = new SimpleAudio();
    return instance;
}

void SimpleAudio::record(const char* operation, const std::string& name, int id, bool loop, float volume,
                         float pitch, float pan, float gain) {
    AudioLog::getInstance()->record(Backend::Simple, operation, name, id, loop, volume, pitch, pan, gain);
}

void SimpleAudio::preloadMusic(const std::string& name) {
    record("preloadMusic", name, 0, false, musicVolume_);
    if (soundFileExists(name)) preloaded_.insert(name);
}

void SimpleAudio::playMusic(const std::string& name, bool loop) {
    record("playMusic", name, 0, loop, musicVolume_);
    // Cleared before the file check, so a missing file still ends the old music. music_ then keeps
    // the old name, but currentMusic() returns "" because nothing is playing.
    musicPlaying_ = false;
    musicPaused_ = false;
    if (!soundFileExists(name)) return;
    preloaded_.insert(name);
    music_ = name;
    musicLoop_ = loop;
    musicPlaying_ = true;
}

void SimpleAudio::stopMusic(bool keepData) {
    record("stopMusic", music_, 0, musicLoop_, musicVolume_);
    // music_ itself is kept after a stop, so a later stopMusic(false) can still drop the data of
    // music stopped earlier with keepData.
    if (!keepData) preloaded_.erase(music_);
    musicPlaying_ = false;
    musicPaused_ = false;
}

void SimpleAudio::pauseMusic() {
    record("pauseMusic", music_, 0, musicLoop_, musicVolume_);
    // Without music playing the flag stays false, so a pause can't carry over to the next track.
    if (musicPlaying_) musicPaused_ = true;
}

void SimpleAudio::resumeMusic() {
    record("resumeMusic", music_, 0, musicLoop_, musicVolume_);
    musicPaused_ = false;
}

void SimpleAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record("setMusicVolume", "", 0, false, musicVolume_);
}

void SimpleAudio::preloadEffect(const std::string& name) {
    record("preloadEffect", name, 0, false, effectsVolume_);
    if (soundFileExists(name)) preloaded_.insert(name);
}

int SimpleAudio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    int id = 0;
    if (soundFileExists(name)) {
        id = nextEffectId_++;
        // A one-shot gets an id too but no entry here, so stopping it later logs an empty name and
        // changes nothing.
        if (loop) looping_[id] = {id, name, false};
    }
    record("playEffect", name, id, loop, effectsVolume_, pitch, pan, gain);
    return id;
}

void SimpleAudio::stopEffect(int id) {
    auto it = looping_.find(id);
    // Logged before the erase, while the iterator still gives access to the name.
    record("stopEffect", it == looping_.end() ? "" : it->second.name, id);
    if (it != looping_.end()) looping_.erase(it);
}

void SimpleAudio::stopAllEffects() {
    record("stopAllEffects");
    looping_.clear();
}

void SimpleAudio::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& [id, effect] : looping_) effect.paused = true;
}

void SimpleAudio::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& [id, effect] : looping_) effect.paused = false;
}

void SimpleAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record("setEffectsVolume", "", 0, false, effectsVolume_);
}

std::vector<PlayingEffect> SimpleAudio::playingEffects() const {
    std::vector<PlayingEffect> out;
    for (const auto& [id, effect] : looping_) out.push_back(effect);
    return out;
}

// Overwrites the singleton in place, so pointers from getInstance() stay valid. Entries already in
// AudioLog are left alone.
void SimpleAudio::resetForTests() { *this = SimpleAudio(); }

}  // namespace audio
}  // namespace engine
