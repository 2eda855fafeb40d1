/*
 * Shows the loading screen while a list of start-up steps runs, then opens the home scene. The
 * loader reports to progress, which updates the label and lights the icon bands; a newly reached
 * band arms a short timer that calls the loader's step(), so the animation sets the pace of the
 * work. When the loader reports its end, handOver turns the sound on, clears the loading flag and
 * starts the root scene. The steps warm sounds, texts, textures, pools and skeletons, and delete
 * the downloads of earlier runs.
 */
#include "scenes/SplashScene.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/Animate.h"
#include "scenes/BaseScene.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "state/SettingController.h"
#include "state/StoredSettings.h"
#include "state/WHelper.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WFile.h"
#include "toolkit/WLabel.h"
#include "toolkit/WLoadding.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WPreloadPlugins.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

namespace {

const char* const kSounds[] = {
    "snd_item_sp5.mp3", "snd_item_sp4.mp3", "snd_item_sp3.mp3", "snd_item_sp2.mp3", "snd_item_sp1.mp3",
    "snd_win.mp3", "snd_uplevel.mp3", "snd_fail.mp3", "snd_dirty_fruit5.mp3", "snd_dirty_fruit4.mp3",
    "snd_dirty_fruit3.mp3", "snd_dirty_fruit2.mp3", "snd_dirty_fruit1.mp3", "snd_upgrade_fruit.mp3",
    "snd_swap.mp3", "snd_star_achieved.mp3", "snd_happy_fruit8.mp3", "snd_happy_fruit6_3.mp3",
    "snd_happy_fruit6_2.mp3", "snd_happy_fruit6_1.mp3", "snd_happy_fruit5_3.mp3", "snd_happy_fruit5_2.mp3",
    "snd_happy_fruit5_1.mp3", "snd_happy_fruit4_3.mp3", "snd_happy_fruit4_2.mp3", "snd_happy_fruit4_1.mp3",
    "snd_happy_fruit3_3.mp3", "snd_happy_fruit3_2.mp3", "snd_happy_fruit3_1.mp3", "snd_happy_fruit2_3.mp3",
    "snd_happy_fruit2_2.mp3", "snd_happy_fruit2_1.mp3", "snd_happy_fruit1_3.mp3", "snd_happy_fruit1_2.mp3",
    "snd_happy_fruit1_1.mp3", "snd_effect_fruit6.mp3", "snd_effect_fruit5.mp3", "snd_effect_fruit4.mp3",
    "snd_effect_fruit3.mp3", "snd_effect_fruit2.mp3", "snd_effect_fruit1.mp3", "snd_destroy_effect_map1.mp3",
    "snd_destroy_effect_map0.mp3", "snd_destroy_effect_fruit2.mp3", "snd_destroy_effect_fruit1.mp3",
    "snd_destroy_effect_fruit0.mp3", "snd_collect_task.mp3", "snd_booster_click.mp3", "snd_level_failed.mp3",
    "snd_level_success.mp3", "snd_new_target.mp3", "snd_level_failed.mp3", "snd_button_click.mp3",
    "snd_buy_failed.mp3", "snd_buy_success.mp3", "snd_star.mp3",
};

const char* const kSkeletons[] = {
    "ske/animal_chicken", "ske/animal_cat", "ske/animal_dog", "fruit1", "fruit2", "fruit3", "fruit4", "fruit5",
    "fruit6", "fruit7", "fruit8", "img_map_bg_1_tree1/img_map_bg_1_tree1", "img_map_bg_1_tree2/img_map_bg_1_tree2",
    "img_map_bg_1_hause/img_map_bg_1_hause", "img_map_bg_1_cock/img_map_bg_1_cock", "bonustime",
    "img_worldmap3_windhause/img_worldmap3_windhause", "img_worldmap3_tree1/img_worldmap3_tree1",
    "img_worldmap3_horse/img_worldmap3_horse", "item_sp", "img_map_bg_2_boat/img_map_bg_2_boat",
    "img_map_bg_2_duck/img_map_bg_2_duck", "img_map_bg_2_tree1/img_map_bg_2_tree1",
    "img_worldmap9_hause1/img_worldmap9_hause1", "img_worldmap9_dear1/img_worldmap9_dear1",
    "img_worldmap9_bear1/img_worldmap9_bear1", "img_worldmap8_tree1/img_worldmap8_tree1",
    "img_worldmap7_helicopter/img_worldmap7_helicopter", "img_worldmap6_machine/img_worldmap6_machine",
    "img_worldmap5_ox/img_worldmap5_ox", "img_worldmap5_cow/img_worldmap5_cow",
    "img_worldmap4_hause/img_worldmap4_hause", "img_worldmap12/img_worldmap12_duck1",
    "img_worldmap12/img_worldmap12_duck2", "img_worldmap12/img_worldmap12_hause",
    "img_worldmap13/img_worldmap13_hause", "img_worldmap13/img_worldmap13_tree",
    "img_worldmap14/img_worldmap14_cloudy1", "img_worldmap14/img_worldmap14_cloudy2",
    "img_worldmap14/img_worldmap14_float", "img_worldmap14/img_worldmap14_tree",
    "img_worldmap15/img_worldmap15ship", "img_worldmap18/img_worldmap18_tree",
};

// Deletes the generated download files 1..counter (and the downloader's unfinished copies) and
// stores the counter as 0. Only these generated names are ever deleted.
void deleteDownloads(const char* counterName, const char* fileFormat) {
    // A damaged store could hold any count; more than a run ever writes is damage.
    const int count = std::clamp(stored::getInt(counterName, 0), 0, SplashScene::MAX_DOWNLOAD_COUNTER);
    engine::FileSystem* files = engine::FileSystem::getInstance();
    const std::string folder = files->writablePath();
    // A negative count has been clamped to 0 and skips the loop. A count of 3 removes
    // avatar_download_1.png to avatar_download_3.png and the .tmp copy of each.
    for (int i = 1; i <= count; ++i) {
        const std::string path = folder + WSupport::formatText(fileFormat, i);
        files->remove(path);
        files->remove(path + ".tmp");
    }
    // Reset last: if the run ends during the deletions, the old count is still stored and the next
    // start goes over the same names again.
    stored::setInt(counterName, 0);
}

}  // namespace

SplashScene* SplashScene::scene() {
    auto* splash = new (std::nothrow) SplashScene();
    if (splash == nullptr) return nullptr;
    splash->init();
    splash->autorelease();
    return splash;
}

SplashScene::~SplashScene() {
    // Null when init stopped before the loader was made.
    if (loader != nullptr) loader->release();
}

bool SplashScene::init() {
    if (!WScene::init()) return false;
    for (int theme = 1; theme <= 2; ++theme) stored::setInt(stored::name("VL_THEME_STATUS_%d_BACKGROUND", theme), 1);
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    WAudioControl* audio = WAudioControl::getInstance();
    // Sound stays off while loading; handOver turns it on and applies the stored volumes.
    audio->enableAudio(false);
    audio->enableNewEngine(false);
    buildLayout();

    loader = WLoadding::create();
    if (loader == nullptr) return false;
    // Steps, modes and callback are all in place before start(), so even an immediate first report
    // finds its handler.
    pushSteps();
    loader->enableStep(true);
    loader->enableControl(true);
    loader->funcOnProgress = [this](int state, float percent) { progress(state, percent); };
    loader->start();
    return true;
}

void SplashScene::buildLayout() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    WSprite* background = WSprite::create("img_splash_bg.png");
    if (background != nullptr) {
        // Placing the centre at half the picture's height puts its bottom edge on the bottom of
        // the screen.
        background->setPosition(w / 2, background->getContentSize().height / 2);
        addChild(background, 0);
    }
    for (int k = 1; k <= BAND_COUNT; ++k) {
        // Bands lie 130 apart: band 1 is 390 left of the centre, band 4 is at -390 + 130 * 3 = 0,
        // and a band 7 would be at +390.
        const engine::Vec2 place(w / 2 - 390 + 130 * (k - 1), h / 2 - 50);
        WSprite* burst = WSprite::create("");
        WSprite* shadow = WSprite::create("img_splash_shadow.png");
        WSprite* icon = WSprite::create(WSupport::formatText("img_splash_icon_%d.png", k));
        // A band that lacks one of its three pictures is not entered in the arrays;
        // startPlayEffectByIndex skips it and loading goes on.
        if (burst == nullptr || shadow == nullptr || icon == nullptr) continue;
        burst->setPosition(place);
        burst->setScale(0.9f);
        burst->setVisible(false);
        addChild(burst, 2);
        shadow->setPosition(place);
        shadow->setVisible(false);
        shadow->setOpacity(0);
        addChild(shadow, 1);
        icon->setPosition(place);
        icon->setScale(0.9f);
        icon->setVisible(false);
        addChild(icon, 3);
        bandBursts[k - 1] = burst;
        bandShadows[k - 1] = shadow;
        bandIcons[k - 1] = icon;
    }
    loadingLabel = WLabel::createWithTTF("LOADING 0%", "Showcard Gothic.ttf", 80);
    if (loadingLabel != nullptr) {
        loadingLabel->setPosition(engine::Vec2(w / 2, h / 2 + 50));
        addChild(loadingLabel, 0);
    }
}

// The order here is the order of loading. Check startEffectByIndex before changing the number of
// steps: a report that stays within the last lit band arms no further step().
void SplashScene::pushSteps() {
    loader->push_back([this] { stepReadRandom(); });
    loader->push_back([this] { stepPreloadSounds(); });
    loader->push_back([this] { stepCleanDownloadsAndTexts(); });
    loader->push_back([this] { stepWarmTextures(); });
    loader->push_back([this] { stepFillPools(); });
    // Does no work but still counts as one of the seven steps.
    loader->push_back([] {});
    loader->push_back([this] { stepWarmSkeletons(); });
}

void SplashScene::stepReadRandom() {
    GameFunction::readRandom();
    GameFunction::resetRandom();
}

void SplashScene::stepPreloadSounds() {
    WAudioControl* audio = WAudioControl::getInstance();
    audio->enableAudio(false);
    audio->enableNewEngine(false);
    audio->preloadBackgroundMusic("snd_bg_home.mp3");
    audio->preloadBackgroundMusic("snd_bg_game.mp3");
    for (const char* sound : kSounds) audio->preloadEffect(sound);
}

void SplashScene::stepCleanDownloadsAndTexts() {
    deleteDownloads("AVATAR_DOWNLOAD_COUNTER", "avatar_download_%d.png");
    deleteDownloads("IMAGE_DOWNLOAD_COUNTER", "img_download_%d.png");
    WXmlReader::getInstance()->preload(engine::FileSystem::getInstance()->fullPathFor("strings.data"));
}

void SplashScene::stepWarmTextures() {
    engine::FileSystem* files = engine::FileSystem::getInstance();
    const std::string copy = files->writablePath() + "data.txt";
    // The list is copied to the writable folder only when no copy exists; a copy from an earlier
    // start is used as it is.
    if (!files->exists(copy)) WFile::setContentFile(copy, WFile::getContentFile("data.txt"));
    WPreloadPlugins::getInstance()->preloadWithFile(copy, [this](const std::string& name) { reloadTexture(name); });
}

void SplashScene::stepFillPools() {
    WPoolManager* pools = WPoolManager::getInstance();
    pools->preload(WPoolManager::SPRITE, 300);
    pools->preload(WPoolManager::BUTTON, 300);
    pools->preload(WPoolManager::EFFECT_SPRITE, 200);
    pools->preload(WPoolManager::CELL_SPRITE, 100);
    pools->preload(WPoolManager::FRUIT_SPRITE, 130);
}

void SplashScene::stepWarmSkeletons() {
    for (const char* name : kSkeletons) reloadSkeleton(name);
}

void SplashScene::reloadTexture(const std::string& name) { reloadScene(WSprite::create(name)); }

void SplashScene::reloadSkeleton(const std::string& name) {
    reloadScene(SkeletonAnimationCustom::createWithName(name));
}

// Creating the node is what loads its files; it is not meant to be seen. It is attached and handed
// to the pool manager within the same call, before a frame can be drawn. A null node is ignored,
// so one failed asset does not stop the rest.
void SplashScene::reloadScene(engine::Node* node) {
    if (node == nullptr) return;
    addChild(node);
    WPoolManager::getInstance()->privateCleanObject(node);
}

// State 1 is the end of loading; any other state only updates the label, rounded to a whole
// number, so 28.57 reads "LOADING 29%".
void SplashScene::progress(int state, float percent) {
    if (state == 1) {
        if (loadingLabel != nullptr) loadingLabel->setString("LOADING 100%");
        // The second of delay lets the last band, started below in this same call, finish its 0.7
        // s fades. This action carries no tag, so the stopActionByTag in startEffectByIndex cannot
        // cancel the hand-over.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create([this] { handOver(); })));
    } else if (loadingLabel != nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "LOADING %.0f%%", static_cast<double>(percent));
        loadingLabel->setString(text);
    }
    startEffectByIndex(percent);
}

// Turns a percentage into a band from 1 to BAND_COUNT. With seven bands, 30 is not below 28.6 but
// is below 42.9, which gives band 3; a value exactly on a limit belongs to the next band, and 100
// stays in the last. Zero and bands already lit do nothing, so a band is not restarted by repeated
// reports.
void SplashScene::startEffectByIndex(const float& percent) {
    int band = BAND_COUNT;
    for (int k = 1; k < BAND_COUNT; ++k) {
        if (percent < 100.0f * k / BAND_COUNT) {
            band = k;
            break;
        }
    }
    if (percent == 0.0f || band <= lastBand) return;
    // A jump in the percentage can pass over bands; they are lit too, so the row has no gap.
    for (int k = lastBand + 1; k < band; ++k) startPlayEffectByIndex(k);
    lastBand = band;
    startPlayEffectByIndex(band);
    // Replaces a step() still waiting from an earlier band, so two quick reports do not advance
    // the loader twice.
    stopActionByTag(NEXT_STEP_TAG);
    WLoadding* steps = loader;
    // The 0.8 s outlast the band's 0.7 s fades, so the next step's work does not begin in the
    // middle of them.
    engine::Action* next = runAction(engine::Sequence::create(
        engine::DelayTime::create(0.8f), engine::CallFunc::create([steps] {
            if (steps != nullptr) steps->step();
        })));
    next->setTag(NEXT_STEP_TAG);
}

// Bands count from 1, the arrays from 0. Old actions are stopped first so that a replay does not
// run two fades on one sprite.
void SplashScene::startPlayEffectByIndex(const int& band) {
    if (band < 1 || band > BAND_COUNT) return;
    WSprite* burst = bandBursts[band - 1];
    WSprite* icon = bandIcons[band - 1];
    WSprite* shadow = bandShadows[band - 1];
    if (burst == nullptr || icon == nullptr || shadow == nullptr) return;
    burst->stopAllActions();
    icon->stopAllActions();
    shadow->stopAllActions();
    burst->setVisible(true);
    icon->setVisible(true);
    shadow->setVisible(true);
    icon->setOpacity(0);
    burst->setOpacity(150);
    shadow->setOpacity(0);
    burst->setFrame("img_splash_loadding_1.png", false);
    // Five frames of 0.1 s and the fade-out end at about 0.6 s, while the FadeTo started below
    // runs until 0.7 s and so sets the final opacity.
    burst->runAction(engine::Sequence::create(WSupport::createAnimateFrom("img_splash_loadding_%d.png", 1, 5, 0.1f, false),
                                              engine::FadeOut::create(0.1f)));
    icon->runAction(engine::FadeIn::create(0.7f));
    // Outlasts the burst's own fade-out, so the burst ends fully opaque on its last frame.
    burst->runAction(engine::FadeTo::create(0.7f, 255));
    shadow->runAction(engine::FadeTo::create(0.7f, 255));
}

// Runs as an action of this scene, yet changeScene replaces the scene on the way. The code
// therefore works only with locals and shared instances and touches no member; keep it so when
// adding to it.
void SplashScene::handOver() {
    WAudioControl* audio = WAudioControl::getInstance();
    audio->enableAudio(true);
    audio->enableNewEngine(false);
    DatabaseController* state = DatabaseController::getInstance();
    // Before the root's start-up effect, whose network check reads offline while loading.
    state->setLoading(false);
    BaseScene* root = BaseScene::getInstance();
    root->changeScene(SCENE_HOME);
    root->startEffect();
    WHelper* host = WHelper::getInstance();
    host->actionType(ACTION_GAME_READY);
    host->enableAdmob(state->getEnableAdmob());
    SettingController* settings = SettingController::getInstance();
    audio->setVolumeBackground(settings->getVolumeBackground());
    audio->setVolumeEffect(settings->getVolumeSound());
    host->startLoadAllFriend();
    // Called last, when the home scene, host and volumes have been set up; an unset listener is
    // skipped.
    if (host->splashListener) host->splashListener();
}
