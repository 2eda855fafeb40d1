// Shared by the picture downloaders: the numbered file names in the writable folder, showing
// a downloaded file on a sprite, and the looping waiting animations.
#pragma once

#include <string>

namespace engine {
class Action;
class Sprite;
}  // namespace engine

namespace PictureFiles {

// The writable folder + the name formatted with `number` ("avatar_download_%d.png").
std::string numberedPath(const char* format, int number);
// Shows the picture file on the sprite (as the sprite-frame of that path, so the content size
// is the picture's); false, with the sprite unchanged, when the file does not decode as a picture.
bool showFile(engine::Sprite* sprite, const std::string& path);
// The sprite shows the frame `format` % 1 and animates frames 1..6 at 0.1 s each, forever
// (the animation stops at the first missing frame; nothing runs without the first).
void runLoadingAnimation(engine::Sprite* sprite, const char* format);

}  // namespace PictureFiles
