// The player's two volumes (music and sound effects), kept in the settings store, and the
// screen-scale factors of the dialogs and of the level's heads-up parts.
#pragma once

class SettingController {
public:
    static SettingController* getInstance();
    virtual ~SettingController() = default;

    virtual float getVolumeSound() const { return volumeSound; }
    virtual float getVolumeBackground() const { return volumeBackground; }
    // Store the volume (clamped to 0..1) and apply it to the audio at once.
    void setVolumeEffect(const float& volume);
    void setVolumeBackground(const float& volume);

    // min(1, visible height / 1560), times the part's own factor for the level scene.
    float getScale() const;
    float getScaleGameTop() const;
    float getScaleGameBottom() const;
    float getScaleGameCenter() const;
    // The factor for a visible height in design points.
    static float scaleFor(float visibleHeight, float factor);
    // A volume in 0..1; a damaged value (NaN) gives full volume.
    static float clampVolume(float volume);

    // Test builds rebuild the singleton over the same store ("restart").
    static void resetInstanceForTests();

private:
    SettingController();
    static float visibleHeight();

    float volumeSound = 1.0f;
    float volumeBackground = 1.0f;
};
