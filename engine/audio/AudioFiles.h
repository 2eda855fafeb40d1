// Resolution of sound files for the headless back ends.
#pragma once

#include <string>

namespace engine {
namespace audio {

// True when the file layer finds `name`; otherwise logs "audio file not found: %s".
bool soundFileExists(const std::string& name);
float clampVolume(float volume);

}  // namespace audio
}  // namespace engine
