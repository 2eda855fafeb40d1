// Shared by the picture downloaders: the numbered file names in the writable folder and the
// looping waiting animations.
#pragma once

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

namespace PictureFiles {

// The writable folder + the name formatted with `number` ("avatar_download_%d.png").
std::string numberedPath(const char* format, int number);
// The sprite shows the frame `format` % 1 and animates frames 1..6 at 0.1 s each, forever
// (the animation stops at the first missing frame; nothing runs without the first).
void runLoadingAnimation(engine::Sprite* sprite, const char* format);

}  // namespace PictureFiles
