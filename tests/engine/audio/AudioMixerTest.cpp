/*
 * Exercises the mixer through the ids that play hands out: state, volume, looping, finish
 * callbacks, declared lengths and the call log. Time moves only when a test steps the Director,
 * and that is also where finish callbacks are delivered. The mixer and the log are shared
 * instances, so exact expectations such as a first id of 0 or a frame number of 1 need each test
 * to begin from a clean state.
 */
#include <gtest/gtest.h>

#include "engine/fixtures/AudioTestSupport.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/director/Director.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace audio {
namespace {

class AudioMixerTest : public testsupport::EngineFixture {
protected:
    testsupport::SoundFolder files{"pop.mp3", "song.mp3", "tick.mp3"};
    AudioMixer* mixer = AudioMixer::getInstance();
};

TEST_F(AudioMixerTest, IdsNeverRepeatAndMissingFilesGiveMinusOne) {
    // Initialising twice must be harmless: the first id handed out afterwards is still 0.
    mixer->lazyInit();
    mixer->lazyInit();
    const int a = mixer->play("pop.mp3");
    const int b = mixer->play("song.mp3", true, 0.5f);
    mixer->stop(a);
    const int c = mixer->play("pop.mp3");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    // A failed play uses up no id, so the next success gets 3, directly after 2.
    EXPECT_EQ(mixer->play("absent.mp3"), AudioMixer::INVALID_ID);
    EXPECT_EQ(mixer->play("tick.mp3"), 3);
    EXPECT_TRUE(logs().contains("audio file not found: absent.mp3"));
}

TEST_F(AudioMixerTest, PerSoundStateVolumeAndLoop) {
    // Volumes are clamped to the range 0 to 1 both here and in setVolume: 3 becomes 1 and -2
    // becomes 0.
    const int id = mixer->play("song.mp3", false, 3.f);
    EXPECT_FLOAT_EQ(mixer->getVolume(id), 1.f);
    mixer->setVolume(id, -2.f);
    EXPECT_FLOAT_EQ(mixer->getVolume(id), 0.f);
    mixer->setVolume(id, 0.4f);
    EXPECT_FLOAT_EQ(mixer->getVolume(id), 0.4f);
    EXPECT_FALSE(mixer->isLoop(id));
    mixer->setLoop(id, true);
    EXPECT_TRUE(mixer->isLoop(id));
    EXPECT_EQ(mixer->getState(id), SoundState::Playing);
    mixer->pause(id);
    EXPECT_EQ(mixer->getState(id), SoundState::Paused);
    // resumeAll also wakes a sound that was paused on its own.
    mixer->resumeAll();
    EXPECT_EQ(mixer->getState(id), SoundState::Playing);
    // A length of -1 means unknown, as no duration was declared for this file.
    EXPECT_FLOAT_EQ(mixer->getDuration(id), -1.f);
    mixer->stopAll();
    // A stopped sound is still remembered as Stopped, whereas an id that was never handed out is
    // Unknown.
    EXPECT_EQ(mixer->getState(id), SoundState::Stopped);
    EXPECT_EQ(mixer->getState(42), SoundState::Unknown);
}

TEST_F(AudioMixerTest, FinishCallbackRunsInThePostedPhaseOfTheNextStep) {
    const int id = mixer->play("pop.mp3");
    std::vector<std::pair<int, std::string>> finished;
    mixer->setFinishCallback(id, [&](int i, const std::string& name) { finished.emplace_back(i, name); });
    testing::finishSound(id);
    EXPECT_TRUE(finished.empty());  // never inside the call that finished it
    EXPECT_EQ(mixer->getState(id), SoundState::Stopped);
    Director::getInstance()->step(testsupport::kFrameTime);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{id, "pop.mp3"}}));

    // A stopped sound calls none, also when the finish had already been posted.
    const int stopped = mixer->play("pop.mp3");
    int calls = 0;
    mixer->setFinishCallback(stopped, [&](int, const std::string&) { ++calls; });
    mixer->stop(stopped);
    // Finishing a sound that was already stopped must not revive its callback. The three steps
    // below give a late delivery time to show up.
    testing::finishSound(stopped);
    testsupport::runFrames(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioMixerTest, DeclaredLengthFinishesAfterThatMuchPlayingTime) {
    // Half a second is 30 frames of 1/60 s, counted only while the sound is playing.
    mixer->setAssumedDuration("tick.mp3", 0.5f);
    const int id = mixer->play("tick.mp3");
    const int looping = mixer->play("tick.mp3", true);
    EXPECT_FLOAT_EQ(mixer->getDuration(id), 0.5f);
    int finishedOnFrame = -1;
    // Declared outside the loops because the callback captures it by reference and so records the
    // frame being stepped when it fires.
    int frame = 0;
    mixer->setFinishCallback(id, [&](int, const std::string&) { finishedOnFrame = frame; });
    for (frame = 1; frame <= 10; ++frame) Director::getInstance()->step(testsupport::kFrameTime);
    mixer->pause(id);
    // Continues from frame 11, so frames 11 to 100 are paused. Playing resumes at frame 101, and
    // 20 more frames end at 120.
    for (; frame <= 100; ++frame) Director::getInstance()->step(testsupport::kFrameTime);
    EXPECT_EQ(finishedOnFrame, -1);  // 90 paused frames count nothing
    mixer->resume(id);
    for (; frame <= 130; ++frame) Director::getInstance()->step(testsupport::kFrameTime);
    EXPECT_EQ(finishedOnFrame, 120);  // 10 + 20 playing frames = 0.5 s
    // The looping sound has the same declared length but is still playing after far more than 30
    // frames.
    EXPECT_EQ(mixer->getState(looping), SoundState::Playing);
}

TEST_F(AudioMixerTest, LogRecordsEveryCallWithVolume) {
    const int id = mixer->play("song.mp3", true, 0.7f);
    mixer->setVolume(id, 0.2f);
    mixer->stop(id);
    const auto& log = AudioLog::getInstance()->entries();
    // An assertion that stops the test is needed here, since the indexing below would otherwise
    // read past the end of a shorter log.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].operation, "play");
    EXPECT_EQ(log[0].backend, Backend::Mixer);
    EXPECT_EQ(log[0].name, "song.mp3");
    EXPECT_TRUE(log[0].loop);
    EXPECT_FLOAT_EQ(log[0].volume, 0.7f);
    EXPECT_EQ(log[1].operation, "setVolume");
    EXPECT_FLOAT_EQ(log[1].volume, 0.2f);
    EXPECT_EQ(log[2].operation, "stop");
    EXPECT_EQ(log[2].id, id);
    Director::getInstance()->step(testsupport::kFrameTime);
    mixer->play("pop.mp3");
    // An entry carries the frame count at the time of the call, and one step has run by now.
    EXPECT_EQ(AudioLog::getInstance()->entries().back().frame, 1);
}

}  // namespace
}  // namespace audio
}  // namespace engine
