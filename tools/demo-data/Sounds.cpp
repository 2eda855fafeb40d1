/*
 * Expands name lists, in which a line is a plain name or a numbered pattern, and builds the bytes
 * of one silent MP3 frame.
 */
#include "Content.h"

#include <stdexcept>

namespace demo {

std::vector<std::string> expandNameManifest(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const auto& line : readManifestLines(file)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) {
            names.push_back(line);
            continue;
        }
        const std::string pattern = line.substr(0, space);
        const std::string range = trim(line.substr(space + 1));
        const auto dots = range.find("..");
        if (dots == std::string::npos || pattern.find("%d") == std::string::npos)
            throw std::runtime_error("bad name line: " + line);
        // Both ends are included: "step%d 1..3" gives step1, step2 and step3, and a range whose
        // end is below its start adds nothing.
        for (int n = std::stoi(range.substr(0, dots)); n <= std::stoi(range.substr(dots + 2)); ++n)
            names.push_back(formatName(pattern, n));
    }
    return names;
}

std::string silentMp3() {
    // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono, no padding: 417 bytes per frame.
    std::string frame(417, '\0');
    // The length follows from 144 * 128000 / 44100 = 417.9, rounded down. After these four header
    // bytes, the zeroed side information declares no coded data.
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0xC4);
    return frame;
}

}  // namespace demo
