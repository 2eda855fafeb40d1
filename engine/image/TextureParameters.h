// Sampling parameters of a texture (GL constants) and the record the engine replays when it
// reloads textures after the GL context is lost. Kept by the texture's path: the texture cache
// holds one texture per path.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class Texture2D;

struct TexParams {
    static constexpr std::uint32_t NEAREST = 0x2600;
    static constexpr std::uint32_t LINEAR = 0x2601;
    static constexpr std::uint32_t REPEAT = 0x2901;
    static constexpr std::uint32_t CLAMP_TO_EDGE = 0x812F;
    static constexpr std::uint32_t MIRRORED_REPEAT = 0x8370;

    std::uint32_t minFilter = LINEAR;
    std::uint32_t magFilter = LINEAR;
    std::uint32_t wrapS = CLAMP_TO_EDGE;
    std::uint32_t wrapT = CLAMP_TO_EDGE;
    bool operator==(const TexParams& o) const {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
    }
};

class TextureParameters {
public:
    // Applies to the texture and writes the reload record; false for null.
    static bool set(Texture2D* texture, const TexParams& params);
    // The texture's parameters (the defaults when none were set).
    static TexParams get(const Texture2D* texture);
    // Path -> parameters, replayed on reload.
    static const std::map<std::string, TexParams>& reloadRecord();
    static void resetForTests();
};

}  // namespace engine
