// Sizes of the pictures the level tilesets are drawn from, through the engine's texture cache
// (which loads a picture the first time it is asked for).
#pragma once

#include <string>

#include "engine/math/Size.h"

// False when the picture cannot be loaded; `size` is then left unchanged.
bool levelPictureSize(const std::string& name, engine::Size& size);
