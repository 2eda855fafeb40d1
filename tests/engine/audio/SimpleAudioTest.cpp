/*
 * Covers a player with one music slot and many simultaneous effects. Music is identified by its
 * file name, while effects get integer ids from 1 upwards, with 0 meaning that nothing was played.
 * Calls are also recorded in the shared AudioLog together with the volume in force at that moment.
 * Both singletons are shared between tests, so the exact ids and log sizes expected here need a
 * clean state at the start of each test.
 */
#include <gtest/gtest.h>

#include "engine/fixtures/AudioTestSupport.h"
#include "support/engine/EngineFixture.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/base/Log.h"

namespace engine {
namespace audio {
namespace {

class SimpleAudioTest : public testsupport::EngineFixture {
protected:
    testsupport::SoundFolder files{"home.mp3", "map.mp3", "click.mp3", "rain.mp3"};
    SimpleAudio* audio = SimpleAudio::getInstance();
};

TEST_F(SimpleAudioTest, SecondMusicReplacesTheFirst) {
    audio->playMusic("home.mp3", true);
    EXPECT_EQ(audio->currentMusic(), "home.mp3");
    audio->playMusic("map.mp3", true);
    EXPECT_EQ(audio->currentMusic(), "map.mp3");
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // Pausing keeps the track name so that the music can be resumed, while stopping empties it.
    EXPECT_EQ(audio->currentMusic(), "map.mp3");
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");
    // By default a stopped track stays preloaded; passing false to stopMusic unloads it as well.
    EXPECT_TRUE(audio->isPreloaded("map.mp3"));
    audio->playMusic("map.mp3", false);
    audio->stopMusic(false);
    EXPECT_FALSE(audio->isPreloaded("map.mp3"));
}

TEST_F(SimpleAudioTest, LoopingEffectsStayUntilStoppedOneShotsDoNot) {
    const int click = audio->playEffect("click.mp3");
    const int rain = audio->playEffect("rain.mp3", true);
    // The trailing arguments are pitch, pan and gain, in that order.
    const int rain2 = audio->playEffect("rain.mp3", true, 1.2f, -0.5f, 0.3f);
    EXPECT_EQ(click, 1);
    EXPECT_EQ(rain, 2);
    EXPECT_EQ(rain2, 3);
    auto playing = audio->playingEffects();
    // The one-shot click took id 1 but is not listed, so only the two looping sounds remain. The
    // same file can loop twice under separate ids.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].id, rain);
    EXPECT_EQ(playing[0].name, "rain.mp3");
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->playingEffects()[0].paused);
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->playingEffects()[0].paused);
    audio->stopEffect(rain);
    ASSERT_EQ(audio->playingEffects().size(), 1u);
    EXPECT_EQ(audio->playingEffects()[0].id, rain2);
    audio->stopAllEffects();
    EXPECT_TRUE(audio->playingEffects().empty());
    EXPECT_EQ(audio->playEffect("click.mp3"), 4);  // ids are never reused
}

TEST_F(SimpleAudioTest, VolumesAreClamped) {
    // Each pair holds an input and the expected volume: values outside 0 to 1 move to the nearer
    // end, and values inside pass unchanged.
    const float cases[][2] = {{-1.f, 0.f}, {0.f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}, {7.f, 1.f}};
    for (const auto& c : cases) {
        audio->setMusicVolume(c[0]);
        audio->setEffectsVolume(c[0]);
        EXPECT_FLOAT_EQ(audio->getMusicVolume(), c[1]) << c[0];
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c[1]) << c[0];
    }
}

TEST_F(SimpleAudioTest, MissingFileIsLoggedAndPlaysNothing) {
    testing::LogCapture capture;
    // Music is started first to show that a failed playMusic still ends the previous track instead
    // of letting it play on. The failed effect before it leaves the music alone.
    audio->playMusic("home.mp3", true);
    EXPECT_EQ(audio->playEffect("nope.mp3", true), 0);
    EXPECT_TRUE(audio->playingEffects().empty());
    audio->playMusic("gone.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");
    EXPECT_EQ(capture.count("audio file not found: nope.mp3"), 1);
    EXPECT_EQ(capture.count("audio file not found: gone.mp3"), 1);
}

TEST_F(SimpleAudioTest, LogHoldsCallsInOrderWithVolumes) {
    audio->setEffectsVolume(0.5f);
    audio->playEffect("click.mp3", false, 1.f, 0.f, 1.f);
    audio->setEffectsVolume(0.f);
    audio->playEffect("click.mp3", false, 0.9f, 0.1f, 0.8f);
    audio->playMusic("home.mp3", true);
    const auto& log = AudioLog::getInstance()->entries();
    // Volume setters are logged too: two setters, two effects and one music call make five
    // entries.
    ASSERT_EQ(log.size(), 5u);
    const char* operations[] = {"setEffectsVolume", "playEffect", "setEffectsVolume", "playEffect", "playMusic"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(log[i].operation, operations[i]) << i;
        EXPECT_EQ(log[i].backend, Backend::Simple) << i;
    }
    // The logged volume is the effects volume times the gain of 1, so 0.5 here. Pitch, pan and
    // gain are kept in fields of their own.
    EXPECT_FLOAT_EQ(log[1].volume, 0.5f);
    EXPECT_EQ(log[1].id, 1);
    EXPECT_FLOAT_EQ(log[3].volume, 0.f);  // a click after switching sound off is silent
    EXPECT_FLOAT_EQ(log[3].pitch, 0.9f);
    EXPECT_FLOAT_EQ(log[3].pan, 0.1f);
    EXPECT_FLOAT_EQ(log[3].gain, 0.8f);
    EXPECT_EQ(log[4].name, "home.mp3");
    EXPECT_TRUE(log[4].loop);
    // Music volume is separate from effects volume, so it is still 1 although effects were set to
    // 0.
    EXPECT_FLOAT_EQ(log[4].volume, 1.f);
    EXPECT_EQ(AudioLog::getInstance()->withOperation("playEffect").size(), 2u);
}

}  // namespace
}  // namespace audio
}  // namespace engine
