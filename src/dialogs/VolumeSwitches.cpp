/*
 * Builds the sound and music switches and keeps their pictures and texts in step with the stored
 * volumes. A tap runs toggle(), which stores the flipped volume and then calls updateState() to
 * read it back and redraw. build() does not read the settings, so refresh() must follow it before
 * the switches show the real state.
 */
#include "dialogs/VolumeSwitches.h"

#include "dialogs/DialogFrame.h"
#include "state/SettingController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"

void VolumeSwitches::build(engine::Node* parent, const engine::Vec2& soundPosition,
                           const engine::Vec2& musicPosition) {
    soundButton = DialogFrame::addButton(parent, "btn_home_sound_on.png", soundPosition, nullptr, 2);
    musicButton = DialogFrame::addButton(parent, "btn_home_music_on.png", musicPosition, nullptr, 2);
    // The buttons click after their action; the action is set here so it can name the switch.
    if (soundButton) soundButton->setOnTouchFunc([this] {
        toggle(kSound);
        DialogFrame::playClick();
    });
    if (musicButton) musicButton->setOnTouchFunc([this] {
        toggle(kMusic);
        DialogFrame::playClick();
    });
    soundLabel = DialogFrame::addLabel(parent, "Sound off", 55, soundPosition);
    musicLabel = DialogFrame::addLabel(parent, "Music off", 55, musicPosition);
    placeLabel(soundLabel, soundButton);
    placeLabel(musicLabel, musicButton);
}

// The right-middle anchor keeps the gap constant when the text changes length. A button at x 500,
// 100 wide, with anchor 0.5 and scale 1, has its left edge at 450, so the label ends at 435.
void VolumeSwitches::placeLabel(WLabel* label, const WButtonSprite* button) {
    if (!label || !button) return;
    label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    const float leftEdge = button->getPositionX() -
                           button->getContentSize().width * button->getAnchorPoint().x * button->getScaleX();
    label->setPosition(engine::Vec2(leftEdge - kLabelGap, button->getPositionY()));
}

// A stored 0.3 goes to 1.0 first and to 0.0 on the next tap.
float VolumeSwitches::flipped(float volume) { return volume == 1.0f ? 0.0f : 1.0f; }

void VolumeSwitches::toggle(int which) {
    SettingController* settings = SettingController::getInstance();
    if (which == kSound) {
        settings->setVolumeEffect(flipped(settings->getVolumeSound()));
        updateState(soundButton, kSound);
    } else {
        settings->setVolumeBackground(flipped(settings->getVolumeBackground()));
        updateState(musicButton, kMusic);
    }
}

void VolumeSwitches::updateState(WButtonSprite* button, const int& which) {
    if (!button) return;
    const SettingController* settings = SettingController::getInstance();
    if (which == kMusic) {
        // A partial volume shows as off, which matches flipped(): the next tap turns it fully on.
        const bool on = settings->getVolumeBackground() == 1.0f;
        button->setFrame(on ? "btn_home_music_on.png" : "btn_home_music_off.png", "", true);
        if (musicLabel) musicLabel->setString(on ? "Music on" : "Music off");
    } else if (which == kSound) {
        const bool on = settings->getVolumeSound() == 1.0f;
        button->setFrame(on ? "btn_home_sound_on.png" : "btn_home_sound_off.png", "", true);
        if (soundLabel) soundLabel->setString(on ? "Sound on" : "Sound off");
    }
}

void VolumeSwitches::refresh() {
    updateState(musicButton, kMusic);
    updateState(soundButton, kSound);
}
