// The one door for music and sound effects. Hides which engine back end plays them (the simple
// one with one music channel, or the mixer with an id per sound and finish callbacks), keeps
// both volumes and a master switch, remembers the current track so asking for it again does
// not restart it, and remembers looping effects so they can be stopped by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace libs {

struct AudioInfo {
    std::string name;
    int id = -1;  // the back end's id; 0 for music on the simple back end, -1 for none
    bool loop = false;
};

}  // namespace libs

class WAudioControl {
public:
    static WAudioControl* getInstance();
    virtual ~WAudioControl() = default;

    virtual float getVolumeBackground() const { return state_.volumeBackground; }
    virtual float getVolumeEffect() const { return state_.volumeEffect; }
    virtual bool getNewEngine() const { return state_.newEngine; }
    virtual bool getEnable() const { return state_.enable; }

    // Both switches stop everything, so a track asked for afterwards starts from the top.
    void enableAudio(bool on);
    void enableNewEngine(bool on);

    // The same track again keeps playing (whatever `loop` says); another one replaces it.
    // `onFinish` runs only on the mixer, when a track that does not loop reaches its end.
    void playBackgroundMusic(std::string name, bool loop, std::function<void()> onFinish);
    // A looping effect never runs twice: starting it again stops the first.
    void playEffectSound(std::string name, bool loop, std::function<void()> onFinish);
    // Stops every remembered looping effect of that name.
    void stopEffectSound(std::string name);
    void stopAll();
    void pauseAll();
    void resumeAll();

    // Mixer: the current track's volume. Simple: the music volume.
    void setVolumeBackground(float volume);
    // Mixer: the remembered looping effects only (one-shot effects keep theirs). Simple: the
    // effects volume.
    void setVolumeEffect(float volume);
    // Simple back end only.
    void preloadBackgroundMusic(std::string name);
    void preloadEffect(std::string name);

    // Mixer only: the loop switch and the length of a remembered sound (a looping effect or the
    // current track). Unknown names, and the simple back end, do nothing / give -1.0.
    void setLoopSound(const std::string& name, bool loop);
    float getDurationSound(const std::string& name);
    // The id of a looping effect (the latest first), else of the current track; -1 for none.
    int _getAudioId(const std::string& name) const;

    const libs::AudioInfo& getCurrentTrack() const { return state_.currentTrack; }
    const std::vector<libs::AudioInfo>& getLoopingEffects() const { return state_.loopingEffects; }

    // Tests only: the State defaults again; the track serial moves on so that finish callbacks of
    // tracks from before the reset are ignored (the back ends are not touched).
    void resetForTests();

private:
    WAudioControl();
    WAudioControl(const WAudioControl&) = delete;
    WAudioControl& operator=(const WAudioControl&) = delete;

    // Everything a test reset puts back to these defaults.
    struct State {
        float volumeBackground = 1.0f;
        float volumeEffect = 1.0f;
        bool enable = true;
        bool newEngine = false;
        libs::AudioInfo currentTrack;
        std::vector<libs::AudioInfo> loopingEffects;
    };
    State state_;
    // Kept across a test reset. Finish callbacks of tracks replaced or stopped since must not touch the current track.
    unsigned long trackSerial = 0;
};
