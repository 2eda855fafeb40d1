#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/network/Transfer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace host {

void shutdown() {
    Director* director = Director::getInstance();
    director->stopFrameLoop();
    network::shutdown();
    audio::SimpleAudio::getInstance()->stopMusic(true);
    audio::SimpleAudio::getInstance()->stopAllEffects();
    audio::AudioMixer::getInstance()->stopAll();
    // The director lets go of its scene only through a full reset; the loop stays stopped.
    director->resetForTests();
    director->stopFrameLoop();
}

}  // namespace host
}  // namespace engine
