// JPEG seeds for the decoder target: the demo data has PNG pictures only, so a few of them are
// encoded again as JPEG.
#pragma once

#include <string>

namespace seeds {

// The JPEG form of a PNG picture, transparent parts over white; "" when the PNG does not decode.
std::string jpegFromPng(const std::string& png);

}  // namespace seeds
