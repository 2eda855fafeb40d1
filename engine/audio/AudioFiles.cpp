/*
 * Checks sound names against the file layer and limits volumes to 0 to 1.
 */
#include "engine/audio/AudioFiles.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {
namespace audio {

bool soundFileExists(const std::string& name) {
    // An empty name is logged as missing without asking the file layer.
    if (!name.empty() && FileSystem::getInstance()->exists(name)) return true;
    log("audio file not found: %s", name.c_str());
    return false;
}

float clampVolume(float volume) {
    // Comparisons with NaN are false, so a plain volume < 0 would let it through.
    if (!(volume >= 0)) return 0;  // NaN included
    return volume > 1 ? 1 : volume;
}

}  // namespace audio
}  // namespace engine
