// Pack variants of the demo tree: the packed tree and the fixture folders of the file layer.
#pragma once

#include <filesystem>
#include <string>

#include "Util.h"

namespace demo {

// Every file of `plain` except ".mp3" and ".ttf" files (and the font licence) replaced by its
// pack, alternating in written order between "<name>.pack" beside it and the MD5-named pack at
// the root of "Resources_encrytion/".
void writePackedTree(const OutputTree& plain, const std::filesystem::path& root, const std::string& key);

void writeFixtures(const OutputTree& plain, const std::filesystem::path& manifest, const std::filesystem::path& folder,
                   const std::string& key);

}  // namespace demo
