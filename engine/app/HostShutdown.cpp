/*
 * Winds the engine down in a fixed order: the frame loop first, then transfers, then sound, with
 * the director's own end last.
 */
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/network/Transfer.h"

namespace engine {
namespace host {

void shutdown() {
    Director* director = Director::getInstance();
    director->stopFrameLoop();
    network::shutdown();
    audio::SimpleAudio::getInstance()->stopMusic(true);
    audio::SimpleAudio::getInstance()->stopAllEffects();
    audio::AudioMixer::getInstance()->stopAll();
    director->end();
}

}  // namespace host
}  // namespace engine
