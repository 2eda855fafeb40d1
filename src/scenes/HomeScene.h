// The title screen: home music, the sign-board with the logo and the dancing dog, and the play,
// sound, music and social-login buttons; online, its intro drops the board and letters in.
#pragma once

#include "toolkit/WScene.h"

class WButtonSprite;
class WSprite;

class HomeScene : public WScene {
public:
    static constexpr int LETTER_COUNT = 6;
    // Taller than this many times the width, parts of the layout sit 100 higher.
    static constexpr float TALL_RATIO = 2.06f;

    static HomeScene* scene();
    ~HomeScene() override;

    bool init() override;

    // which 1: the music button, 2: the sound button; the frame shows whether its volume is on.
    void updateState(WButtonSprite* button, const int& which);
    // The intro; the root runs it once after an online hand-over.
    void startEffect(float delay);

    void onPlayButton();
    void onSoundButton(WButtonSprite* button);
    void onMusicButton(WButtonSprite* button);
    void onFacebookButton();
    void onLoginResult(const bool& loggedIn);

    // The wall's y for a visible height (tall screens add 100).
    static float wallY(float width, float height);

    WSprite* getWall() const { return wallSprite; }
    WSprite* getTitle() const { return titleSprite; }
    WSprite* getVine() const { return vineSprite; }
    WSprite* getLetter(int i) const { return i >= 0 && i < LETTER_COUNT ? logoLetters[i] : nullptr; }
    WButtonSprite* getLoginButton() const { return loginButton_; }

private:
    HomeScene() = default;
    bool isTall() const;

    WSprite* logoLetters[LETTER_COUNT] = {};
    WSprite* titleSprite = nullptr;
    WSprite* vineSprite = nullptr;
    WSprite* wallSprite = nullptr;
    // Held for the login listener, which outlives no home screen.
    WButtonSprite* loginButton_ = nullptr;
};
