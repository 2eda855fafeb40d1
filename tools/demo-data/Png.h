// PNG writing and header reading for the demo pictures (libpng). Output carries no time or text
// chunks, so the same picture always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The flat colour of a placeholder picture, derived from its name, so every picture is told apart
// on a screenshot and keeps its colour from run to run.
Rgba colourForName(const std::string& name);

// A picture of one colour with a one-pixel border of a darker shade.
std::string encodeFlatPng(int width, int height, Rgba fill);
// A picture from 8-bit RGBA pixels, rows from the top.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

struct PngInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    int colourType = -1;
    int bitDepth = 0;
};
// Reads only the signature and the header chunk.
PngInfo readPngHeader(const std::string& bytes);

}  // namespace demo
