// Small uncompressed PNG pictures (stored deflate blocks), so the server can send
// avatars without an image library.
#pragma once

#include <cstdint>
#include <string>

namespace fakeserver {

// A width x height RGBA picture of one colour (0xRRGGBBAA). Sizes are clamped to 1..256.
std::string makeSolidPng(int width, int height, std::uint32_t rgba);

}  // namespace fakeserver
