// Loads a sheet of sprite frames into the frame cache. A sheet is JSON:
//   { "frames": { "<frame name>": { "frame": { "x": 0, "y": 0, "w": 32, "h": 32 },
//                                   "rotated": false,                       (optional)
//                                   "offset": { "x": 0, "y": 0 },           (optional)
//                                   "sourceSize": { "w": 32, "h": 32 } } }, (optional: frame size)
//     "meta": { "image": "sheet.png" } }                                   (optional)
// The picture is the given texture file, else "meta.image" beside the sheet file. Rectangles are
// in pixels of the picture, origin top left, and must lie inside it. A sheet that does not parse,
// has a member of the wrong type or a rectangle outside its picture adds nothing, with one log
// line; so does a sheet past the bounds below.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// A sheet nests four levels (the root, "frames", a frame, its rectangle); the bound leaves room
// for the extra members other packers write and refuses anything deeper.
constexpr int kMaxSpriteSheetDepth = 16;
// A sheet of a few thousand frames is well under a megabyte.
constexpr std::size_t kMaxSpriteSheetBytes = 4u * 1024 * 1024;

// The number of frames added; -1 when nothing was added because of an error.
int loadSpriteSheet(const std::string& sheetFile, const std::string& textureFile);

}  // namespace engine
