// Engine state, a folder of sound files on the search path and fresh audio back ends.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/io/FileSystem.h"
#include "tools/testsupport/ScratchFolder.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WAudioControl.h"

namespace testsupport {

class AudioFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"bg1.mp3", "bg2.mp3", "snd_click.mp3", "snd_rain.mp3", "snd_wind.mp3"}) {
            folder_.write(name, "ID3");
        }
        engine::FileSystem::getInstance()->resetForTesting();
        engine::FileSystem::getInstance()->setSearchPaths({folder_.path()});
        WAudioControl::getInstance()->resetForTests();
        // The facade's reset starts the mixer; the tests count only what they cause.
        engine::audio::AudioLog::getInstance()->clear();
    }
    void TearDown() override {
        WAudioControl::getInstance()->resetForTests();
        EngineFixture::TearDown();
        engine::FileSystem::getInstance()->resetForTesting();
    }

    static std::size_t count(const std::string& operation) {
        return engine::audio::AudioLog::getInstance()->withOperation(operation).size();
    }
    static WAudioControl* audio() { return WAudioControl::getInstance(); }

private:
    testsupport::ScratchFolder folder_{"sounds"};
};

}  // namespace testsupport
