/*
 * Builds the demo data tree from the manifests in the assets folder: pictures, silent sounds,
 * texts, skeletons, fonts and level files. The demo folder is reset first, and one OutputTree then
 * takes the output of each step. That tree is also the input of the packed tree and the fixtures,
 * which need the codecs; without them the main level file is written in CSV.
 */
#include "Generator.h"

#include <iostream>
#include <stdexcept>

#include "Codecs.h"
#include "Content.h"
#include "Levels.h"
#include "Packs.h"
#include "Pictures.h"
#include "Util.h"

namespace demo {

bool haveCodecs() { return codecsAvailable(); }

void generate(const GeneratorOptions& o) {
    resetFolder(o.demo);
    OutputTree tree(o.demo);

    const auto pictureLines = readPictureManifest(o.assets / "pictures/pictures.manifest");
    writePictures(tree, expandPictures(pictureLines));
    tree.write("data.txt", textureList(pictureLines));

    const std::string mp3 = silentMp3();
    for (const auto& name : expandNameManifest(o.assets / "sounds/sounds.manifest")) tree.write(name, mp3);

    tree.write("strings.data", writeTextTable(readTextSource(o.assets / "text/strings.source")));

    writeSkeletons(tree, readSkeletonManifest(o.assets / "skeletons/skeletons.manifest"));
    writeFonts(tree, readFontManifest(o.assets / "fonts/fonts.manifest"), o.fontFolder, o.licence);

    const LevelSet levels = designLevels(o.assets / "levels/levels.manifest");
    if (codecsAvailable()) {
        tree.write("infogame.tmx", writeTmx(levels.levels, LayerEncoding::Base64Zlib, &base64));
    } else {
        std::cerr << "demo-data: built without the codecs; infogame.tmx is written in CSV and no packs are made\n";
        tree.write("infogame.tmx", writeTmx(levels.levels, LayerEncoding::Csv, nullptr));
    }
    tree.write("tutorial_game.tmx", writeTmx(levels.tutorials, LayerEncoding::Csv, nullptr));
    tree.write("data1.txt", writeDigits(levels.levels));

    if (codecsAvailable()) {
        // Stays behind the last tree.write, because the packs are made from the tree as it stands
        // here.
        if (!o.packed.empty()) writePackedTree(tree, o.packed, o.key);
        if (!o.fixtures.empty()) writeFixtures(tree, o.assets / "packs/fixtures.manifest", o.fixtures, o.key);
    }
    // Runs last, since a later write would give its file a new time. Unset output paths are
    // skipped.
    for (const auto& folder : {o.demo, o.packed, o.fixtures})
        if (!folder.empty() && std::filesystem::exists(folder)) fixTimestamps(folder);
}

}  // namespace demo
