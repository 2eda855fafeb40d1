/*
 * Routes music and effect calls to the mixer or the simple back end, as getNewEngine says, and
 * keeps in state_ what is needed to stop or adjust a sound later. For music that is currentTrack,
 * where id -1 means no track whatever name is still stored; looping effects go into a list,
 * one-shot effects are not kept. Starting a track and stopping everything both move trackSerial
 * on, which lets a finish callback tell whether its track is still the current one. The master
 * switch is tested only when a sound is to start; volume, pause and stop calls work regardless of
 * it.
 */
#include "toolkit/WAudioControl.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimpleAudio.h"

using engine::audio::AudioMixer;
using engine::audio::SimpleAudio;

WAudioControl* WAudioControl::getInstance() {
    // Created on first use and never deleted, so the `this` captured by finish callbacks stays
    // valid.
    static WAudioControl* instance = new WAudioControl();
    return instance;
}

WAudioControl::WAudioControl() {
    AudioMixer::getInstance()->lazyInit();
}

void WAudioControl::resetForTests() {
    state_ = {};
    ++trackSerial;
    AudioMixer::getInstance()->lazyInit();
}

void WAudioControl::enableAudio(bool on) {
    state_.enable = on;
    // Runs for on as well as off, so switching on again while already on also cuts every sound.
    stopAll();
}

void WAudioControl::enableNewEngine(bool on) {
    state_.newEngine = on;
    stopAll();
}

void WAudioControl::playBackgroundMusic(std::string name, bool loop, std::function<void()> onFinish) {
    if (!getEnable()) return;
    if (getNewEngine()) {
        AudioMixer* mixer = AudioMixer::getInstance();
        if (state_.currentTrack.id != -1) {
            // Reached only while the id is not -1: after stopAll the old name is still stored, yet
            // the same track starts anew.
            if (state_.currentTrack.name == name) return;
            mixer->stop(state_.currentTrack.id);
            state_.currentTrack.id = -1;
        }
        const int id = mixer->play(name, loop, state_.volumeBackground);
        state_.currentTrack = libs::AudioInfo{name, id, loop};
        // The callback keeps its own copy of the serial. If one track gets 5 and its replacement
        // 6, a late finish of the first sees 5 against 6 and leaves the new track's id alone; its
        // own onFinish still runs.
        const unsigned long serial = ++trackSerial;
        // A failed play leaves -1 as the current id, so the next request for the same name tries
        // again instead of returning early.
        if (id == -1) return;
        // A track that ended no longer plays: forget it first, so the finish handler (or anyone
        // after it) can ask for the same track again.
        mixer->setFinishCallback(id, [this, serial, onFinish](int, const std::string&) {
            if (serial == trackSerial && state_.currentTrack.id != -1) state_.currentTrack.id = -1;
            if (onFinish) onFinish();
        });
        return;
    }
    SimpleAudio* simple = SimpleAudio::getInstance();
    if (state_.currentTrack.id != -1) {
        if (state_.currentTrack.name == name) return;
        simple->stopMusic(true);
        state_.currentTrack.id = -1;
    }
    simple->playMusic(name, loop);
    state_.currentTrack = libs::AudioInfo{name, 0, loop};
    ++trackSerial;
}

void WAudioControl::playEffectSound(std::string name, bool loop, std::function<void()> onFinish) {
    if (!getEnable()) return;
    // Done before the new play, so the list holds at most one entry per name and the new sound is
    // not stopped along with the old.
    if (loop) stopEffectSound(name);
    if (getNewEngine()) {
        AudioMixer* mixer = AudioMixer::getInstance();
        const int id = mixer->play(name, loop, state_.volumeEffect);
        if (loop) state_.loopingEffects.push_back(libs::AudioInfo{name, id, true});
        if (id != -1 && onFinish) {
            mixer->setFinishCallback(id, [onFinish](int, const std::string&) { onFinish(); });
        }
        return;
    }
    // volumeEffect is not passed here: on this back end setVolumeEffect sets one volume for the
    // effects as a whole.
    const int id = SimpleAudio::getInstance()->playEffect(name, loop, 1.0f, 0.0f, 1.0f);
    if (loop) state_.loopingEffects.push_back(libs::AudioInfo{name, id, true});
}

void WAudioControl::stopEffectSound(std::string name) {
    // Counts down because entries are erased on the way: removing index 2 shifts only the entries
    // above it, which have been visited. The test reads i before lowering it, so the unsigned
    // index stops at 0 and an empty list is skipped.
    for (std::size_t i = state_.loopingEffects.size(); i-- > 0;) {
        if (state_.loopingEffects[i].name != name) continue;
        const int id = state_.loopingEffects[i].id;
        if (getNewEngine()) {
            AudioMixer::getInstance()->stop(id);
        } else {
            SimpleAudio::getInstance()->stopEffect(id);
        }
        state_.loopingEffects.erase(state_.loopingEffects.begin() + static_cast<long>(i));
    }
}

void WAudioControl::stopAll() {
    // Only the id is cleared. _getAudioId may still match the stored name, but then returns -1,
    // which its callers take as unknown.
    state_.currentTrack.id = -1;
    ++trackSerial;
    state_.loopingEffects.clear();
    if (getNewEngine()) {
        AudioMixer::getInstance()->stopAll();
    } else {
        SimpleAudio* simple = SimpleAudio::getInstance();
        simple->stopMusic(true);
        simple->stopAllEffects();
    }
}

void WAudioControl::pauseAll() {
    if (getNewEngine()) {
        AudioMixer::getInstance()->pauseAll();
    } else {
        SimpleAudio::getInstance()->pauseMusic();
        SimpleAudio::getInstance()->pauseAllEffects();
    }
}

void WAudioControl::resumeAll() {
    if (getNewEngine()) {
        AudioMixer::getInstance()->resumeAll();
    } else {
        SimpleAudio::getInstance()->resumeMusic();
        SimpleAudio::getInstance()->resumeAllEffects();
    }
}

void WAudioControl::setVolumeBackground(float volume) {
    // Stored on either back end, because the mixer takes the volume at each play: a change made
    // while no track is current reaches the next one this way.
    state_.volumeBackground = volume;
    if (getNewEngine()) {
        if (state_.currentTrack.id != -1) AudioMixer::getInstance()->setVolume(state_.currentTrack.id, volume);
    } else {
        SimpleAudio::getInstance()->setMusicVolume(volume);
    }
}

void WAudioControl::setVolumeEffect(float volume) {
    state_.volumeEffect = volume;
    if (getNewEngine()) {
        for (const libs::AudioInfo& effect : state_.loopingEffects) AudioMixer::getInstance()->setVolume(effect.id, volume);
    } else {
        SimpleAudio::getInstance()->setEffectsVolume(volume);
    }
}

void WAudioControl::preloadBackgroundMusic(std::string name) {
    if (!getNewEngine()) SimpleAudio::getInstance()->preloadMusic(name);
}

void WAudioControl::preloadEffect(std::string name) {
    if (!getNewEngine()) SimpleAudio::getInstance()->preloadEffect(name);
}

int WAudioControl::_getAudioId(const std::string& name) const {
    for (std::size_t i = state_.loopingEffects.size(); i-- > 0;) {
        if (state_.loopingEffects[i].name == name) return state_.loopingEffects[i].id;
    }
    if (state_.currentTrack.name == name) return state_.currentTrack.id;
    return -1;
}

void WAudioControl::setLoopSound(const std::string& name, bool loop) {
    if (!getNewEngine()) return;
    const int id = _getAudioId(name);
    // -1 stands for an unknown name as well as for a current track that has ended or been stopped.
    if (id != -1) AudioMixer::getInstance()->setLoop(id, loop);
}

float WAudioControl::getDurationSound(const std::string& name) {
    if (!getNewEngine()) return -1.0f;
    const int id = _getAudioId(name);
    if (id == -1) return -1.0f;
    return AudioMixer::getInstance()->getDuration(id);
}
