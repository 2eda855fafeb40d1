// Access to the generated demo data for the tests of the data set itself.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// With GAME_TEST_DATA unset the result is an empty path, so resources() turns into a bare relative
// folder and lookups run against the working directory.
inline std::filesystem::path dataRoot() {
    const char* root = std::getenv("GAME_TEST_DATA");
    return root ? std::filesystem::path(root) : std::filesystem::path();
}

inline std::filesystem::path resources() { return dataRoot() / "Resources_encrytion"; }

inline bool exists(const std::string& name) { return std::filesystem::is_regular_file(resources() / name); }

// A path that cannot be opened gives an empty string, the same as an empty file, so callers that
// must tell the two apart check first with exists().
inline std::string readPath(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string read(const std::string& name) { return readPath(resources() / name); }

// printf-style name with one number.
inline std::string nameOf(const char* pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

struct Size {
    int width = -1, height = -1;
};

// Width and height from a PNG's header chunk; -1 when the bytes are not a PNG.
inline Size pngSize(const std::string& name) {
    const std::string b = read(name);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4). Testing the size first keeps the later reads inside the string.
    if (b.size() < 24 || b.compare(0, 8, std::string(reinterpret_cast<const char*>(sig), 8)) != 0 ||
        b.compare(12, 4, "IHDR") != 0)
        return {};
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
        // PNG stores numbers high byte first: 00 00 04 38 becomes 4 * 256 + 56 = 1080.
        return static_cast<int>((static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
    };
    return {be32(16), be32(20)};
}

inline std::vector<std::string> splitText(const std::string& text, char sep) {
    // Starting with one part means empty text gives one empty string, and a trailing separator
    // adds an empty last part.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace testsupport
