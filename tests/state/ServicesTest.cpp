// Game functions over the engine (keys, digit file, shared random engine, clock), missions,
// volumes and rewarded videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "engine/base/Random.h"
#include "engine/storage/SettingsStore.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "state/MissionController.h"
#include "state/SettingController.h"
#include "toolkit/WAudioControl.h"
#include "support/state/StateFixture.h"
#include "state/StateHooks.h"
#include "state/VideoController.h"

namespace {

// The helpers write straight to the settings store under the digested key, so a test can plant
// values the controllers would not write themselves. The tests then call restart(), so that
// getInstance() loads what was planted.
class Services : public StateFixture {
protected:
    void storeText(const std::string& name, const std::string& v) {
        engine::SettingsStore::getInstance()->setString(GameFunction::_getKey(name), v);
    }
    void storeFloat(const std::string& name, float v) {
        engine::SettingsStore::getInstance()->setFloat(GameFunction::_getKey(name), v);
    }
};

// Saved values are looked up by these digests, so the exact text is pinned: a changed digest would
// leave existing saves unreachable.
TEST_F(Services, KeysAreTheDigestsOfTheNames) {
    EXPECT_EQ(GameFunction::_getKey("VL_MONEY_FREE"), "6b3a1d1cdea8dc639b00992c7ca2a052");
    EXPECT_EQ(GameFunction::_getKey(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Services, LevelDigitsReplayThenDraw) {
    // Each file line belongs to one level, and the empty second line still takes its place, so 7
    // belongs to the third. The carriage return must not become part of a number.
    writeResource("data1.txt", "3 1\r\n\n7\n");
    GameFunction::readRandom();
    GameFunction::resetRandom();

    // Draws once from a known seed to learn the result, then seeds again so that the function's
    // own first draw must repeat it.
    engine::Random::shared().seed(77);
    const int expectedDraw = engine::Random::shared().uniformInt(0, 5);
    engine::Random::shared().seed(77);

    engine::testing::LogCapture log;
    // The first two calls replay the line's 3 and 1; the third finds the list used up and draws
    // from the shared engine.
    const int a = GameFunction::randomIntegerForLevelGame(0, 0, 5);
    const int b = GameFunction::randomIntegerForLevelGame(0, 0, 5);
    const int x = GameFunction::randomIntegerForLevelGame(0, 0, 5);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, expectedDraw);
    // Three calls log one line, holding the list as it stood before the draw was added to it.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"31"}));

    // The draw stays in the level's list: the same start plays out again.
    GameFunction::resetRandom();
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(0, 0, 5), 3);
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(0, 0, 5), 1);
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(0, 0, 5), x);
    EXPECT_TRUE(log.contains("31" + std::to_string(x)));

    // Level 3 has its own line; a level without one draws and keeps its draws.
    GameFunction::resetRandom();
    // The argument counts levels from 0 while the lists count from 1, so 2 reads the third line.
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(2, 0, 5), 7);
    GameFunction::resetRandom();
    const int d1 = GameFunction::randomIntegerForLevelGame(9, 10, 20);
    const int d2 = GameFunction::randomIntegerForLevelGame(9, 10, 20);
    EXPECT_GE(d1, 10);
    EXPECT_LE(d1, 20);
    GameFunction::resetRandom();
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(9, 10, 20), d1);
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(9, 10, 20), d2);
    // Level argument 9 uses list 10. It holds two values after four calls, because the second pass
    // replayed the draws and added none.
    EXPECT_EQ(GameFunction::_lstRandomContent[10].size(), 2u);

    // Reading the file again forgets the draws.
    GameFunction::readRandom();
    EXPECT_EQ(GameFunction::_lstRandomContent[1], (std::vector<int>{3, 1}));
    EXPECT_TRUE(GameFunction::_lstRandomContent[10].empty());

    // The full range, and an empty one whose size wraps to 0, hand out the raw value.
    engine::Random::shared().setRawSourceForTests([] { return 0xFFFFFFF0u; });
    GameFunction::resetRandom();
    // The size of a range is max - min + 1 in 32 bits. INT_MIN to INT_MAX gives 2^32, which wraps
    // to 0, and 5 to 4 gives 0 directly. A remainder by 0 is undefined, so the raw 0xFFFFFFF0 is
    // returned as an int, -16.
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(20, INT_MIN, INT_MAX), -16);
    EXPECT_EQ(GameFunction::randomIntegerForLevelGame(20, 5, 4), -16);
    // The engine is shared by the whole process, so the fixed source has to be taken out before
    // other tests draw.
    engine::Random::shared().setRawSourceForTests(nullptr);
}

// Times are in milliseconds, and a moment already reached shows as zero. 3725000 is 1 h 2 min 5 s;
// 90061000 is one day more than 1 h 1 min 1 s, which brings out the day part.
TEST_F(Services, CountDownAgainstTheWallClock) {
    EXPECT_EQ(GameFunction::countDownTime(now() - 5000, false), "00:00:00");
    EXPECT_EQ(GameFunction::countDownTime(now() - 5000, true), "00h:00m:00s");
    EXPECT_EQ(GameFunction::countDownTime(now(), false), "00:00:00");
    EXPECT_EQ(GameFunction::countDownTime(now() + 3725000, false), "01:02:05");
    EXPECT_EQ(GameFunction::countDownTime(now() + 90061000, true), "1d 01h:01m:01s");
}

TEST_F(Services, MissionsCountClaimAndSurviveARestart) {
    MissionController* m = MissionController::getInstance();
    const auto table = m->getNowMission();
    ASSERT_EQ(table.size(), 18u);
    // Ids run by fruit, three levels each: id = (type - 1) * 3 + level. The table is sorted by
    // level first, so all six level 1 missions come before those of level 2. Type 6 at level 2 is
    // 5 * 3 + 2 = 17.
    const int order[] = {1, 4, 7, 10, 13, 16, 2, 5, 8, 11, 14, 17, 3, 6, 9, 12, 15, 18};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(table[i].id, order[i]);
        EXPECT_EQ(table[i].fruitType, (order[i] + 2) / 3);
        EXPECT_EQ(table[i].reserved, 0);
    }
    EXPECT_EQ(m->maxCounter(4, 1), 1200);
    EXPECT_EQ(m->maxCounter(6, 3), 600);
    // A level or id outside the table yields 0.
    EXPECT_EQ(m->maxCounter(1, 0), 0);
    EXPECT_EQ(m->_getBeanById(18), 20000);
    EXPECT_EQ(m->_getBeanById(19), 0);

    // A count of 200 leaves the mission open and 201 completes it. The banner comes only at that
    // change, so the next 5 raise the count to 206 in silence.
    m->addTypePea(1, 1, 200);
    EXPECT_EQ(m->getStatusFruit(1), 0);
    EXPECT_TRUE(calls.empty());
    m->addTypePea(1, 1, 1);
    EXPECT_EQ(m->getStatusFruit(1), 1);
    EXPECT_TRUE(m->isComplete(1));
    m->addTypePea(1, 1, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"missionBanner 1"}));
    EXPECT_EQ(m->getEatedFruit(1), 206);

    // The reward is paid once, as claiming moves the status from 1 to 2. A second claim, or a
    // claim on the unfinished mission 2, pays 0.
    EXPECT_EQ(m->completeMission(1), 1000);
    EXPECT_EQ(m->completeMission(1), 0);
    EXPECT_EQ(m->completeMission(2), 0);
    m->addTypePea(6, 2, 101);
    EXPECT_EQ(calls.back(), "missionBanner 17");

    restart();
    // The pointer is fetched again after the restart, and the counts and statuses must now come
    // from storage.
    m = MissionController::getInstance();
    EXPECT_EQ(m->getEatedFruit(1), 206);
    EXPECT_EQ(m->getStatusFruit(1), 2);
    EXPECT_EQ(m->getStatusFruit(17), 1);
    EXPECT_EQ(m->completeMission(17), 5000);
    // A claimed mission keeps counting without another banner.
    calls.clear();
    m->addTypePea(6, 2, 50);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(raw("VL_MISSION_TYPE_1_1"), "206|1|2");  // stored enciphered
}

TEST_F(Services, MissionInputsWithoutARecordChangeNothing) {
    // A record cut to two fields is not read in part: mission 4, which is type 2 at level 1,
    // starts from zero, count included.
    storeText("VL_MISSION_TYPE_2_1", "5|1");
    restart();
    MissionController* m = MissionController::getInstance();
    EXPECT_EQ(m->getEatedFruit(4), 0);
    EXPECT_EQ(m->getStatusFruit(4), 0);

    // Type and level have to be checked separately, before any id is computed: type 1 at level 4
    // would give id 4, which is the mission of type 2 at level 1. No stray record may be stored
    // either.
    for (const auto& [type, level] : std::vector<std::pair<int, int>>{{7, 1}, {9, 4}, {1, 0}, {1, 4}, {0, 2}, {-1, 1}}) {
        m->addTypePea(type, level, 500);
        EXPECT_FALSE(hasStored("VL_MISSION_TYPE_" + std::to_string(type) + "_" + std::to_string(level)));
    }
    EXPECT_TRUE(calls.empty());
    for (int id = 1; id <= 18; ++id) EXPECT_EQ(m->getEatedFruit(id), 0) << id;
    EXPECT_EQ(m->getStatusFruit(0), 0);
    EXPECT_EQ(m->getStatusFruit(40), 0);
}

TEST_F(Services, VolumesAreStoredClampedAndApplied) {
    SettingController* s = SettingController::getInstance();
    EXPECT_FLOAT_EQ(s->getVolumeBackground(), 1.0f);
    EXPECT_FLOAT_EQ(s->getVolumeSound(), 1.0f);
    WAudioControl* audio = WAudioControl::getInstance();
    // Both start at 0.5, a value neither setter below produces, so the later readings prove that
    // the setters reached the audio side.
    audio->setVolumeBackground(0.5f);
    audio->setVolumeEffect(0.5f);
    s->setVolumeBackground(0);
    s->setVolumeEffect(1.5f);
    // Applied to the audio facade at once, clamped like the stored value.
    EXPECT_FLOAT_EQ(audio->getVolumeBackground(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getVolumeEffect(), 1.0f);
    restart();
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getVolumeBackground(), 0.0f);
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getVolumeSound(), 1.0f);

    // Limits also apply on loading: a stored 7 is read as 1 and -2 as 0.
    storeFloat("KEY_BACKGROUND_VL", 7.0f);
    storeFloat("KEY_SOUND_VL", -2.0f);
    restart();
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getVolumeBackground(), 1.0f);
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getVolumeSound(), 0.0f);

    // Every ordered comparison with NaN is false, so a plain clamp could let it through; the
    // volume falls back to the default 1.
    storeFloat("KEY_SOUND_VL", std::numeric_limits<float>::quiet_NaN());  // damaged
    restart();
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getVolumeSound(), 1.0f);
}

TEST_F(Services, ScalesFollowTheVisibleHeight) {
    EXPECT_FLOAT_EQ(SettingController::scaleFor(2000, 1.0f), 1.0f);
    // 1248 gives 0.8, so the reference height is 1560; taller views are held at 1. The second
    // argument scales the result further: 0.8 * 0.8695652 is about 0.696.
    EXPECT_FLOAT_EQ(SettingController::scaleFor(1248, 1.0f), 0.8f);
    EXPECT_FLOAT_EQ(SettingController::scaleFor(1248, 0.8695652f), 0.8f * 0.8695652f);
    setVisibleHeight(1248);
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getScaleGameTop(), 0.8f * 0.9782608f);
    // The controller is not restarted between the two heights, so its scales must follow the new
    // one by themselves.
    setVisibleHeight(2000);
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(SettingController::getInstance()->getScaleGameCenter(), 1.0f);
}

TEST_F(Services, VideoRewards) {
    struct Case {
        int type;
        int amount;
        int bean;
        int gold;
        bool life;
        const char* toast;
    };
    // Every row starts from 1000 beans, 20 gold and 3 lives. Type 0 pays gold, 1 pays beans and 2
    // one life, whatever its amount. Zero or negative amounts of beans or gold and the unknown
    // type 3 change nothing.
    const Case cases[] = {
        {1, 50, 1050, 20, false, nullptr}, {0, 5, 1000, 25, false, "goldToast 5"}, {2, 0, 1000, 20, true, nullptr},
        {1, 0, 1000, 20, false, nullptr},  {0, -3, 1000, 20, false, nullptr},       {3, 9, 1000, 20, false, nullptr},
    };
    for (const auto& c : cases) {
        // Removing both keys brings back the starting balances, so one row's reward does not carry
        // into the next.
        engine::SettingsStore::getInstance()->remove(GameFunction::_getKey("VL_MONEY_FREE"));
        engine::SettingsStore::getInstance()->remove(GameFunction::_getKey("VL_MONEY_PURCHASE"));
        engine::SettingsStore::getInstance()->setDouble(GameFunction::_getKey("VL_TIME_HEATH"), now() + 20 * 60000);
        restart();
        DatabaseController* d = db();
        d->getTimeCountDown();
        calls.clear();
        VideoController::getInstance()->playComplete(static_cast<VideoType>(c.type), c.amount);
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.amount));
        EXPECT_EQ(d->getNowMoneyFree(), c.bean);
        EXPECT_EQ(d->getNowMoneyPurchase(), c.gold);
        EXPECT_EQ(d->getNowHeath(), c.life ? 4 : 3);
        if (c.toast) {
            EXPECT_EQ(calls.back(), c.toast);
        } else {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("goldToast 5")), 0);
        }
    }
}

TEST_F(Services, VideoAvailabilityAndHostIds) {
    VideoController* v = VideoController::getInstance();
    // The host uses its own ids, beans 1, gold 2 and health 3, passed as text. An unknown type
    // such as 5 is dropped without a host call.
    v->preloadVideo(VIDEO_GOLD);
    v->playVideo(VIDEO_BEAN);
    v->preloadVideo(VIDEO_HEALTH);
    v->playVideo(static_cast<VideoType>(5));
    EXPECT_EQ(calls, (std::vector<std::string>{"preloadVideo 2", "playVideo 1", "preloadVideo 3"}));
    EXPECT_FALSE(v->isCanPlayVideo(VIDEO_GOLD));  // no host answer yet
    StateHooks::get().canPlayVideo = [](const std::string& id) { return id != "2"; };
    EXPECT_FALSE(v->isCanPlayVideo(VIDEO_GOLD));
    EXPECT_TRUE(v->isCanPlayVideo(VIDEO_BEAN));

    std::vector<std::string> heard;
    engine::testing::LogCapture log;
    v->setVideoStatus(VIDEO_BEAN, 1);  // no listener yet: only the log line
    v->beanVideoListener = [&](const bool& ok) { heard.push_back(ok ? "bean true" : "bean false"); };
    v->healthVideoListener = [&](const bool& ok) { heard.push_back(ok ? "health true" : "health false"); };
    // Status 0 for beans and status 1 for health both reach their listeners as true. Gold has no
    // listener and is only logged; the unknown type 7 is neither logged nor heard.
    v->setVideoStatus(VIDEO_BEAN, 0);
    v->setVideoStatus(VIDEO_GOLD, 1);
    v->setVideoStatus(VIDEO_HEALTH, 1);
    v->setVideoStatus(static_cast<VideoType>(7), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"bean true", "health true"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"VIDEO_FREE_BEAN", "VIDEO_FREE_BEAN", "VIDEO_FREE_GOLD",
                                                     "VIDEO_FREE_HEALTH"}));
}

}  // namespace
