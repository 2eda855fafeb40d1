/*
 * Collects audio operations in the order they are recorded, each stamped with its frame number,
 * and lets callers pick them out by operation name.
 */
#include "engine/audio/AudioLog.h"

#include "engine/core/FrameCounter.h"

namespace engine {
namespace audio {

AudioLog* AudioLog::getInstance() {
    // Created on first use and not deleted, so it can still be used while other static objects are
    // destroyed at exit.
    static AudioLog* log = new AudioLog();
    return log;
}

void AudioLog::append(AudioLogEntry entry) {
    // The frame is always set here, replacing any value the caller put in the entry.
    entry.frame = currentFrameNumber();
    entries_.push_back(std::move(entry));
}

void AudioLog::record(Backend backend, const char* operation, const std::string& name, int id, bool loop,
                      float volume, float pitch, float pan, float gain) {
    AudioLogEntry e;
    e.backend = backend;
    e.operation = operation;
    e.name = name;
    e.id = id;
    e.loop = loop;
    e.volume = volume;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    append(std::move(e));
}

std::vector<AudioLogEntry> AudioLog::withOperation(const std::string& operation) const {
    // The matches are copies, so they stay valid after the log is cleared.
    std::vector<AudioLogEntry> out;
    for (const auto& e : entries_)
        if (e.operation == operation) out.push_back(e);
    return out;
}

}  // namespace audio
}  // namespace engine
