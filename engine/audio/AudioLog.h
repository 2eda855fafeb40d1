// Every call made to either audio back end, in order, with what it asked for. Nothing sounds in
// this build, so this record is what tests of the game assert on.
#pragma once

#include <string>
#include <vector>

namespace engine {
namespace audio {

enum class Backend { Simple, Mixer };

struct AudioLogEntry {
    long long frame = 0;  // the director's frame count at the call
    Backend backend = Backend::Simple;
    std::string operation;  // the method's name, e.g. "playEffect"
    std::string name;       // sound file, "" when the call has none
    int id = 0;             // the id returned or addressed; 0 / -1 when none
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    float pan = 0;
    float gain = 1;
};

class AudioLog {
public:
    static AudioLog* getInstance();
    const std::vector<AudioLogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    void append(AudioLogEntry entry);
    // Appends one call of `backend` (the back ends' single way of recording).
    void record(Backend backend, const char* operation, const std::string& name, int id, bool loop, float volume,
                float pitch = 1, float pan = 0, float gain = 1);
    // Entries of one operation, in order (a convenience for assertions).
    std::vector<AudioLogEntry> withOperation(const std::string& operation) const;

private:
    std::vector<AudioLogEntry> entries_;
};

}  // namespace audio
}  // namespace engine
