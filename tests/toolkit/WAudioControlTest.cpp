/*
 * Checks the audio control against its two back ends, the simple player and the mixer. Most
 * evidence comes from the audio log, in which the back ends record their calls, and the rest from
 * the state of the player, the mixer and the control itself. The first group of tests runs once
 * for each back end, and the second picks its back end inside each test. Mixer finish events
 * arrive through the frame loop, so tests that need them must run frames.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

using engine::audio::AudioMixer;
using engine::audio::SimpleAudio;
using testsupport::runFrames;

namespace {

// The parameter picks the back end: true for the mixer, false for the simple player.
class AudioControlTest : public testsupport::AudioFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        if (GetParam()) audio()->enableNewEngine(true);
        // Cleared after the switch, so that the counts in each test start from its own calls.
        engine::audio::AudioLog::getInstance()->clear();
    }
    // Play and stop calls of the chosen back end.
    std::size_t musicPlays() const { return count(GetParam() ? "play" : "playMusic"); }
    // The mixer logs music and effects alike as "play", so there this count and musicPlays() are
    // the same number. Tests that mix both kinds must allow for that.
    std::size_t effectPlays() const { return count(GetParam() ? "play" : "playEffect"); }
    std::size_t stops() const { return count(GetParam() ? "stop" : "stopMusic"); }
};

TEST_P(AudioControlTest, SameTrackPlaysOnceAndAnotherReplacesIt) {
    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    // The same name is ignored while it is the current track, even though the loop flag differs.
    audio()->playBackgroundMusic("bg1.mp3", false, nullptr);
    EXPECT_EQ(musicPlays(), 1u);
    EXPECT_EQ(stops(), 0u);

    audio()->playBackgroundMusic("bg2.mp3", true, nullptr);
    const auto& log = engine::audio::AudioLog::getInstance()->entries();
    ASSERT_GE(log.size(), 3u);
    // The last two entries show the order: the old track is stopped before the new one starts.
    EXPECT_EQ(log[log.size() - 2].operation, GetParam() ? "stop" : "stopMusic");
    EXPECT_EQ(log.back().operation, GetParam() ? "play" : "playMusic");
    EXPECT_EQ(log.back().name, "bg2.mp3");
    EXPECT_EQ(audio()->getCurrentTrack().name, "bg2.mp3");
}

TEST_P(AudioControlTest, SwitchingAudioOffAndOnStartsTheSameTrackAgain) {
    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    // Switching off must also forget the current track. If it were still remembered, the request
    // after switching on would be taken for a repeat and ignored.
    audio()->enableAudio(false);
    engine::audio::AudioLog::getInstance()->clear();
    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    audio()->playEffectSound("snd_click.mp3", false, nullptr);
    audio()->playEffectSound("snd_rain.mp3", true, nullptr);
    EXPECT_TRUE(engine::audio::AudioLog::getInstance()->entries().empty()) << "nothing reaches the back end while off";

    audio()->enableAudio(true);
    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    EXPECT_EQ(musicPlays(), 1u);
}

TEST_P(AudioControlTest, LoopingEffectRunsOnceAndStopsByName) {
    audio()->playEffectSound("snd_rain.mp3", true, nullptr);
    audio()->playEffectSound("snd_rain.mp3", true, nullptr);
    audio()->playEffectSound("snd_wind.mp3", true, nullptr);
    audio()->playEffectSound("snd_click.mp3", false, nullptr);
    // The repeated rain does reach the back end, which makes four plays, but the list of looping
    // effects holds it once. One-shot effects such as the click aren't listed at all.
    EXPECT_EQ(effectPlays(), 4u);
    ASSERT_EQ(audio()->getLoopingEffects().size(), 2u);
    // Looping effects are listed in the order they started, so the wind is second. Its id is taken
    // now because it moves to the front once the rain is gone.
    const int windId = audio()->getLoopingEffects()[1].id;

    // Stopping by name must leave no earlier copy of the rain behind: the mixer should hold two
    // sounds, not three.
    audio()->stopEffectSound("snd_rain.mp3");
    ASSERT_EQ(audio()->getLoopingEffects().size(), 1u);
    EXPECT_EQ(audio()->getLoopingEffects()[0].name, "snd_wind.mp3");
    if (GetParam()) {
        EXPECT_EQ(AudioMixer::getInstance()->getState(windId), engine::audio::SoundState::Playing);
        EXPECT_EQ(AudioMixer::getInstance()->soundCount(), 2u);  // the wind and the one-shot click
    } else {
        const auto playing = SimpleAudio::getInstance()->playingEffects();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0].name, "snd_wind.mp3");
        EXPECT_EQ(playing[0].id, windId);
    }
}

// On the mixer the end of a track calls back in the next frame and sets the current id to -1, so
// the same name plays again and the count is 2. The simple player reports no end: its track has id
// 0 and stays current, so asking again is ignored and the count stays 1.
TEST_P(AudioControlTest, FinishCallbackOnlyOnTheMixerAndTheTrackCanBeAskedForAgain) {
    int finished = 0;
    audio()->playBackgroundMusic("bg1.mp3", false, [&] { ++finished; });
    const int id = audio()->getCurrentTrack().id;
    if (GetParam()) {
        engine::testing::finishSound(id);
        runFrames(1);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(audio()->getCurrentTrack().id, -1);
        audio()->playBackgroundMusic("bg1.mp3", false, nullptr);
        EXPECT_EQ(musicPlays(), 2u);
    } else {
        EXPECT_EQ(id, 0);
        runFrames(10);
        audio()->playBackgroundMusic("bg1.mp3", false, nullptr);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(musicPlays(), 1u);
    }
}

TEST_P(AudioControlTest, EffectFinishCallback) {
    int finished = 0;
    audio()->playEffectSound("snd_click.mp3", false, [&] { ++finished; });
    // The first sound on the mixer has id 0, and the click is the only one here.
    if (GetParam()) engine::testing::finishSound(0);
    runFrames(2);
    EXPECT_EQ(finished, GetParam() ? 1 : 0);
}

// Adds "Simple" or "Mixer" to the test names in place of an index, so a failure shows its back
// end.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, AudioControlTest, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? std::string("Mixer") : std::string("Simple"); });

using AudioControlMixerTest = testsupport::AudioFixture;

// The first track's end is posted but handled only in the next frame, when the second track is
// already current. The handler has to compare ids; clearing the current track without looking
// would set the new one's id to -1.
TEST_F(AudioControlMixerTest, StaleFinishOfAReplacedTrackLeavesTheNewOneAlone) {
    audio()->enableNewEngine(true);
    audio()->playBackgroundMusic("bg1.mp3", false, nullptr);
    const int first = audio()->getCurrentTrack().id;
    AudioMixer::getInstance()->finish(first);  // posted, not run yet
    audio()->playBackgroundMusic("bg2.mp3", true, nullptr);
    runFrames(1);
    EXPECT_EQ(audio()->getCurrentTrack().name, "bg2.mp3");
    EXPECT_NE(audio()->getCurrentTrack().id, -1);
}

TEST_F(AudioControlMixerTest, EffectVolumeReachesLoopingEffectsOnly) {
    audio()->enableNewEngine(true);
    audio()->playEffectSound("snd_click.mp3", false, nullptr);
    audio()->playEffectSound("snd_rain.mp3", true, nullptr);
    // The mixer numbers its sounds from 0 in the order they start, so the click is 0, the rain 1
    // and the wind, started later, rain + 1.
    const int click = 0;
    const int rain = audio()->getLoopingEffects()[0].id;
    audio()->setVolumeEffect(0.25f);
    AudioMixer* mixer = AudioMixer::getInstance();
    // A one-shot effect that is already playing keeps its old volume; only later ones start at the
    // new one.
    EXPECT_FLOAT_EQ(mixer->getVolume(click), 1.0f);
    EXPECT_FLOAT_EQ(mixer->getVolume(rain), 0.25f);
    audio()->playEffectSound("snd_wind.mp3", false, nullptr);
    EXPECT_FLOAT_EQ(mixer->getVolume(rain + 1), 0.25f) << "new effects start at the stored volume";

    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    audio()->setVolumeBackground(0.5f);
    // Music has its own volume, so it plays at 0.5 and not at the 0.25 set for effects.
    EXPECT_FLOAT_EQ(mixer->getVolume(audio()->getCurrentTrack().id), 0.5f);
}

// Stays on the simple player, which is the default. The effects volume of 0.3 is set once on the
// back end, so the play call itself still carries a gain of 1.
TEST_F(AudioControlMixerTest, SimpleVolumesAndPreload) {
    audio()->setVolumeEffect(0.3f);
    audio()->setVolumeBackground(0.6f);
    audio()->preloadEffect("snd_click.mp3");
    audio()->preloadBackgroundMusic("bg1.mp3");
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getEffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getMusicVolume(), 0.6f);
    EXPECT_TRUE(SimpleAudio::getInstance()->isPreloaded("snd_click.mp3"));
    EXPECT_TRUE(SimpleAudio::getInstance()->isPreloaded("bg1.mp3"));
    audio()->playEffectSound("snd_click.mp3", false, nullptr);
    const auto plays = engine::audio::AudioLog::getInstance()->withOperation("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
}

TEST_F(AudioControlMixerTest, LoopSwitchAndDurationByName) {
    audio()->enableNewEngine(true);
    AudioMixer::getInstance()->setAssumedDuration("bg1.mp3", 42.5f);
    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    audio()->playEffectSound("snd_rain.mp3", true, nullptr);
    const int track = audio()->getCurrentTrack().id;
    const int rain = audio()->getLoopingEffects()[0].id;

    // Look-ups by name cover both the current track and the looping effects. A length of -1 means
    // unknown.
    EXPECT_FLOAT_EQ(audio()->getDurationSound("bg1.mp3"), 42.5f);
    EXPECT_FLOAT_EQ(audio()->getDurationSound("snd_rain.mp3"), -1.0f);  // no length declared
    audio()->setLoopSound("bg1.mp3", false);
    audio()->setLoopSound("snd_rain.mp3", false);
    EXPECT_FALSE(AudioMixer::getInstance()->isLoop(track));
    EXPECT_FALSE(AudioMixer::getInstance()->isLoop(rain));

    // Id 0 is a real sound here; an unknown name must not reach it.
    ASSERT_EQ(track, 0);
    // Looping is switched back on first, so that a false reaching id 0 by mistake would show.
    AudioMixer::getInstance()->setLoop(track, true);
    audio()->setLoopSound("nope.mp3", false);
    EXPECT_TRUE(AudioMixer::getInstance()->isLoop(track));
    EXPECT_FLOAT_EQ(audio()->getDurationSound("nope.mp3"), -1.0f);
    EXPECT_EQ(audio()->_getAudioId("nope.mp3"), -1);

    audio()->enableNewEngine(false);
    audio()->playBackgroundMusic("bg1.mp3", true, nullptr);
    // The name is the current track and had a length on the mixer, but the simple player can't
    // report one.
    EXPECT_FLOAT_EQ(audio()->getDurationSound("bg1.mp3"), -1.0f);
}

// The simple player handles music and effects with separate calls, while the mixer has one call
// for everything. Their log names differ, so the entries of the first half don't disturb the
// counts of the second.
TEST_F(AudioControlMixerTest, PauseAndResumeReachTheChosenBackEnd) {
    audio()->pauseAll();
    audio()->resumeAll();
    EXPECT_EQ(count("pauseMusic"), 1u);
    EXPECT_EQ(count("pauseAllEffects"), 1u);
    EXPECT_EQ(count("resumeAllEffects"), 1u);
    audio()->enableNewEngine(true);
    audio()->pauseAll();
    audio()->resumeAll();
    EXPECT_EQ(count("pauseAll"), 1u);
    EXPECT_EQ(count("resumeAll"), 1u);
}

}  // namespace
