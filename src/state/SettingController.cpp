/*
 * Holds the player's two volumes and computes the scale factors of the screen parts. The volumes
 * are read from the store once, when the singleton is built; after that each setter clamps, stores
 * and passes on the same value, so store, member and audio are given one number. Scales are not
 * kept: each call reads the current visible height.
 */
#include "state/SettingController.h"

#include <cmath>
#include <memory>

#include "engine/director/Director.h"
#include "state/StoredSettings.h"
#include "toolkit/WAudioControl.h"

namespace {

// Singletons live for the whole process; only test builds drop them (see StateTesting.h).
std::unique_ptr<SettingController>& instance() {
    // The holder is allocated and not freed, so no destructor runs during process exit.
    static auto* holder = new std::unique_ptr<SettingController>();
    return *holder;
}

constexpr float kDesignHeight = 1560.0f;

}  // namespace

SettingController* SettingController::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new SettingController());
    return p.get();
}

void SettingController::resetInstanceForTests() { instance().reset(); }

SettingController::SettingController()
    : volumeSound(clampVolume(stored::getFloat("KEY_SOUND_VL", 1.0f))),
      volumeBackground(clampVolume(stored::getFloat("KEY_BACKGROUND_VL", 1.0f))) {}

float SettingController::clampVolume(float volume) {
    // NaN fails both comparisons below and would be returned unchanged, so it is caught first.
    if (std::isnan(volume)) return 1.0f;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

void SettingController::setVolumeEffect(const float& volume) {
    volumeSound = clampVolume(volume);
    stored::setFloat("KEY_SOUND_VL", volumeSound);
    WAudioControl::getInstance()->setVolumeEffect(volumeSound);
}

void SettingController::setVolumeBackground(const float& volume) {
    volumeBackground = clampVolume(volume);
    stored::setFloat("KEY_BACKGROUND_VL", volumeBackground);
    WAudioControl::getInstance()->setVolumeBackground(volumeBackground);
}

float SettingController::scaleFor(float height, float factor) {
    // A height of 1170 with factor 1.0 gives 0.75; a height of 3120 with 0.8695652 gives about
    // 1.74, which is cut to 1.
    const float scale = height / kDesignHeight * factor;
    return scale < 1.0f ? scale : 1.0f;
}

float SettingController::getScale() const { return scaleFor(visibleHeight(), 1.0f); }
float SettingController::getScaleGameTop() const { return scaleFor(visibleHeight(), 0.9782608f); }
float SettingController::getScaleGameBottom() const { return scaleFor(visibleHeight(), 0.8695652f); }
float SettingController::getScaleGameCenter() const { return scaleFor(visibleHeight(), 0.8152174f); }

float SettingController::visibleHeight() { return engine::Director::getInstance()->getVisibleSize().height; }
