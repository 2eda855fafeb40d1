// The picture manifest: placeholder pictures and the texture list "data.txt" made from it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Util.h"

namespace demo {

struct PictureLine {
    std::string pattern;   // a name, or a pattern with one "%d"
    int first = 0, last = 0;
    bool family = false;   // pattern with a range
    int width = 0, height = 0;
    bool tileset = false;  // left out of the texture list
    bool listedWhole = false;  // every frame of the family in the texture list, not only the first
    bool emptyName = false;  // the "||" line
};

struct Picture {
    std::string name;
    int width, height;
};

std::vector<PictureLine> readPictureManifest(const std::filesystem::path& file);
// Every picture of the manifest, in manifest order.
std::vector<Picture> expandPictures(const std::vector<PictureLine>& lines);
// Every single picture and the first frame of every family (every frame of a family marked
// "whole"), each followed by "|", with the empty name where the manifest says; tileset pictures
// are not listed.
std::string textureList(const std::vector<PictureLine>& lines);

void writePictures(OutputTree& tree, const std::vector<Picture>& pictures);

}  // namespace demo
