/*
 * Builds the title screen, keeps its buttons in step with the settings and the login state, and
 * can play an intro over the finished layout. The picture parts hang on the wall sprite and the
 * buttons on the background, so each group has its own coordinates. The intro takes its end
 * positions and opacities from what init() left on the sprites, so it must run after a complete
 * init(). Login results come from the shared WHelper through a listener that init() installs and
 * the destructor removes.
 */
#include "scenes/HomeScene.h"

#include <new>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "scenes/BaseScene.h"
#include "state/SettingController.h"
#include "state/WHelper.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

namespace {

// Entry i belongs with kLetterPlaces[i], and this is also the order in which startEffect() draws
// the random delays; reordering changes a seeded run.
const char* const kLetterImages[HomeScene::LETTER_COUNT] = {
    "img_home_logo_t.png", "img_home_logo_i.png", "img_home_logo_u.png",
    "img_home_logo_r.png", "img_home_logo_f.png", "img_home_logo_point.png",
};
// Points in the wall sprite's space, since the letters are its children and move with it.
const engine::Vec2 kLetterPlaces[HomeScene::LETTER_COUNT] = {
    {664.91f, 204.41f}, {543.61f, 189.25f}, {439.16f, 241.47f},
    {287.53f, 236.42f}, {186.45f, 190.93f}, {535.19f, 300.81f},
};

void playClick() { WAudioControl::getInstance()->playEffectSound("snd_button_click.mp3", false, nullptr); }

// The drop of the intro: up by `height`, then back over 0.6 s after `wait`.
engine::Action* dropIn(engine::Node* node, float height, float wait) {
    // The current position becomes the landing point, so the node must be at rest here; a call
    // during a fall would make it land in mid-air.
    const engine::Vec2 place = node->getPosition();
    // The lift happens at once, not after the wait, so the node doesn't show at its landing point
    // before it falls.
    node->setPosition(place + engine::Vec2(0.0f, height));
    return engine::Sequence::create(engine::DelayTime::create(wait),
                                    engine::EaseBackOut::create(engine::MoveTo::create(0.6f, place)));
}

}  // namespace

HomeScene* HomeScene::scene() {
    auto* home = new (std::nothrow) HomeScene();
    if (home == nullptr) return nullptr;
    home->init();
    home->autorelease();
    return home;
}

// The listener captures this screen; left in the shared host, it would be called on a destroyed
// object at the next login result.
HomeScene::~HomeScene() { WHelper::getInstance()->loginListener = nullptr; }

// The limit itself isn't tall: at width 1080 it lies at 2224.8, so 1080x1920 (1.78) is normal and
// 1080x2340 (2.17) is tall.
bool HomeScene::isTall() const { return visibleSize.height / visibleSize.width > TALL_RATIO; }

float HomeScene::wallY(float width, float height) {
    float y;
    if (height < 1440.0f) {
        y = 1214.5f;
    } else if (height > 1800.0f) {
        y = 1375.06f;
    } else {
        y = 1375.06f - (1800.0f - height) * 160.56f / 360.0f;
    }
    // The tall raise comes on top of the clamped value: 1080x2340 gives 1375.06 + 100 = 1475.06.
    return height / width > TALL_RATIO ? y + 100.0f : y;
}

// The dog is the one optional part. A missing picture or button ends the build with false, because
// later methods use the stored pointers without a null check.
bool HomeScene::init() {
    if (!WScene::init()) return false;
    WAudioControl::getInstance()->playBackgroundMusic("snd_bg_home.mp3", true, nullptr);
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const bool tall = isTall();

    WSprite* background = WSprite::create("img_home_bg.png");
    if (background == nullptr) return false;
    background->setPosition(w / 2, background->getContentSize().height / 2);
    addChild(background);

    SkeletonAnimationCustom* dog = SkeletonAnimationCustom::createWithName("ske/animal_dog");
    if (dog != nullptr) {
        dog->addAnimation(1, true);
        dog->setScale(1.2f);
        dog->setTimeScale(0.5f);
        dog->setPosition(engine::Vec2(w / 2, tall ? 450.0f : 350.0f));
        addChild(dog);
    }

    wallSprite = WSprite::create("img_home_wall.png");
    vineSprite = WSprite::create("img_home_vinge.png");
    titleSprite = WSprite::create("img_home_title.png");
    if (wallSprite == nullptr || vineSprite == nullptr || titleSprite == nullptr) return false;
    wallSprite->setPosition(w / 2, wallY(w, h));
    addChild(wallSprite);
    vineSprite->setPosition(420.06f, 184.2f);
    wallSprite->addChild(vineSprite, 10);
    titleSprite->setPosition(433.54f, 51.67f);
    wallSprite->addChild(titleSprite);
    for (int i = 0; i < LETTER_COUNT; ++i) {
        logoLetters[i] = WSprite::create(kLetterImages[i]);
        if (logoLetters[i] == nullptr) return false;
        logoLetters[i]->setPosition(kLetterPlaces[i]);
        wallSprite->addChild(logoLetters[i]);
    }

    // Returns null on failure, so that all four buttons can be checked together before any
    // callback is attached.
    auto makeButton = [background](const char* image, float x, float y) {
        WButtonSprite* button = WButtonSprite::create(image, "");
        if (button == nullptr) return button;
        button->setEffect(2, 1.0f);
        button->setPosition(x, y);
        background->addChild(button);
        return button;
    };
    WButtonSprite* play = makeButton("btn_play_home.png", w / 2, tall ? 400.0f : 300.0f);
    WButtonSprite* sound = makeButton("btn_home_sound_on.png", 100.0f, tall ? 230.0f : 130.0f);
    WButtonSprite* music = makeButton("btn_home_music_on.png", 100.0f, tall ? 430.0f : 330.0f);
    loginButton_ = makeButton("btn_home_facebook.png", 100.0f, tall ? 630.0f : 530.0f);
    if (play == nullptr || sound == nullptr || music == nullptr || loginButton_ == nullptr) return false;
    play->setOnTouchFunc([this] { onPlayButton(); });
    sound->setOnTouchFunc([this, sound] { onSoundButton(sound); });
    music->setOnTouchFunc([this, music] { onMusicButton(music); });
    loginButton_->setOnTouchFunc([this] { onFacebookButton(); });

    WHelper* host = WHelper::getInstance();
    // A run that starts logged in hides the button by visibility, not opacity; onLoginResult() has
    // to undo that on a logout.
    loginButton_->setVisible(!host->isFacebookLogined());
    // Both buttons were created with their "on" pictures, so the stored volumes must be applied
    // before the screen is shown.
    updateState(music, 1);
    updateState(sound, 2);
    // Installed last, once loginButton_ is known to exist, since the handler uses it unchecked.
    host->loginListener = [this](const bool& loggedIn) { onLoginResult(loggedIn); };
    return true;
}

// Only a volume of exactly 1 counts as on, so 0.5 shows the "off" frame. Another value of which
// changes nothing.
void HomeScene::updateState(WButtonSprite* button, const int& which) {
    if (button == nullptr) return;
    const SettingController* settings = SettingController::getInstance();
    if (which == 1) {
        button->setFrame(settings->getVolumeBackground() == 1.0f ? "btn_home_music_on.png" : "btn_home_music_off.png",
                         "", true);
    } else if (which == 2) {
        button->setFrame(settings->getVolumeSound() == 1.0f ? "btn_home_sound_on.png" : "btn_home_sound_off.png",
                         "", true);
    }
}

void HomeScene::onPlayButton() {
    BaseScene::getInstance()->changeScene(SCENE_MAP);
    playClick();
}

void HomeScene::onSoundButton(WButtonSprite* button) {
    SettingController* settings = SettingController::getInstance();
    // A switch with two ends: 1 goes to 0, and any other value, such as 0.5, goes to 1.
    settings->setVolumeEffect(settings->getVolumeSound() == 1.0f ? 0.0f : 1.0f);
    updateState(button, 2);
    playClick();
}

void HomeScene::onMusicButton(WButtonSprite* button) {
    SettingController* settings = SettingController::getInstance();
    settings->setVolumeBackground(settings->getVolumeBackground() == 1.0f ? 0.0f : 1.0f);
    updateState(button, 1);
    playClick();
}

void HomeScene::onFacebookButton() {
    WHelper::getInstance()->loginFacebook();
    playClick();
}

void HomeScene::onLoginResult(const bool& loggedIn) {
    // Without this, a logout soon after a login would leave two fades pulling the opacity opposite
    // ways.
    loginButton_->stopAllActions();
    // The button was hidden at creation when the run started logged in; a logout must show it.
    if (!loggedIn) loginButton_->setVisible(true);
    loginButton_->runAction(engine::FadeTo::create(0.2f, loggedIn ? 0 : 255));
}

void HomeScene::startEffect(float delay) {
    const float h = visibleSize.height;
    // Stopping keeps each part where it stands, and that place becomes its target below, so call
    // this with the parts at rest.
    wallSprite->stopAllActions();
    titleSprite->stopAllActions();
    vineSprite->stopAllActions();
    for (WSprite* letter : logoLetters) letter->stopAllActions();

    wallSprite->runAction(dropIn(wallSprite, h, delay));

    // The draws come in a fixed order (title, then the letters in order), so a seeded run
    // knows every delay.
    std::vector<WSprite*> falling{titleSprite};
    falling.insert(falling.end(), std::begin(logoLetters), std::end(logoLetters));
    for (WSprite* sprite : falling) {
        // Read before the opacity is zeroed below, as the fade must end at this value.
        const std::uint8_t opacity = sprite->getOpacity();
        const int r = engine::Random::shared().uniformInt(20, 100);
        // The draw adds 0.2 to 1 s: with delay 0.5 and r 45 the sprite starts at 0.95 s. The wall
        // starts at delay itself, so these parts always follow it.
        const float wait = delay + r / 100.0f;
        engine::Action* drop = dropIn(sprite, h, wait);
        sprite->setOpacity(0);
        sprite->runAction(drop);
        // Runs beside the drop with the same wait and length, so the sprite is fully shown just as
        // it lands.
        sprite->runAction(
            engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeTo::create(0.6f, opacity)));
    }

    const engine::Vec2 place = vineSprite->getPosition();
    const std::uint8_t opacity = vineSprite->getOpacity();
    // The vine comes from below, unlike the other parts: it starts 100 under its place and rises.
    vineSprite->setPosition(place - engine::Vec2(0.0f, 100.0f));
    vineSprite->setOpacity(0);
    // The wall has landed by delay + 0.6, so the vine moves on a resting board; the last letters
    // may still be falling, until delay + 1.6 at the latest.
    const float wait = delay + 1.2f;
    vineSprite->runAction(
        engine::Sequence::create(engine::DelayTime::create(wait), engine::MoveTo::create(0.3f, place)));
    vineSprite->runAction(
        engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeTo::create(0.3f, opacity)));
}
