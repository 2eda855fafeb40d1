#include "engine/audio/AudioLog.h"

#include "engine/app/FrameCounter.h"

namespace engine {
namespace audio {

AudioLog* AudioLog::getInstance() {
    static AudioLog* log = new AudioLog();
    return log;
}

void AudioLog::append(AudioLogEntry entry) {
    entry.frame = currentFrameNumber();
    entries_.push_back(std::move(entry));
}

std::vector<AudioLogEntry> AudioLog::withOperation(const std::string& operation) const {
    std::vector<AudioLogEntry> out;
    for (const auto& e : entries_)
        if (e.operation == operation) out.push_back(e);
    return out;
}

}  // namespace audio
}  // namespace engine
