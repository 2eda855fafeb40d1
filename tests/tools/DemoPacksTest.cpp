// The pack variants of the demo data read through the game's file layer: every fixture folder
// and the packed tree give the plain bytes; damaged and truncated packs give nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDataFiles.h"
#include "DemoResourceRoot.h"
#include "engine/io/FileSystem.h"
#include "toolkit/WFile.h"

using namespace testsupport;

namespace {

const char* kFixtureFiles[] = {"strings.data", "data.txt", "data1.txt", "infogame.tmx", "tutorial_game.tmx"};

TEST(DemoPacks, EveryFixtureFolderGivesThePlainBytes) {
    const auto fixtures = dataRoot().parent_path() / "demo-fixtures";
    // Ends the test with the path in the message, where going on would report the same missing
    // folder for each file and variant.
    ASSERT_TRUE(std::filesystem::is_directory(fixtures)) << fixtures;
    for (const char* file : kFixtureFiles) {
        const std::string plain = read(file);
        // An unreadable file also comes back empty, so two empty results could match and prove
        // nothing.
        ASSERT_FALSE(plain.empty()) << file;
        for (const char* variant : {"-plain", "-pack", "-md5", "-both"}) {
            // Each variant is a full root of its own, named like "data.txt-pack".
            const auto root = fixtures / (std::string(file) + variant);
            ResourceRoot layer(root);
            // Both ways into the file layer are compared with the plain bytes, so neither may
            // differ in how it treats a pack.
            EXPECT_EQ(WFile::getContentFile(file), plain) << root;
            EXPECT_EQ(engine::FileSystem::getInstance()->readString(file), plain) << root;
        }
    }
}

TEST(DemoPacks, DamagedAndTruncatedPacksGiveNothing) {
    const auto fixtures = dataRoot().parent_path() / "demo-fixtures";
    for (const char* variant : {"damaged", "truncated"}) {
        // The pack must be there, or the empty results below would only show that no file was
        // found.
        ASSERT_TRUE(std::filesystem::is_regular_file(fixtures / variant / "Resources_encrytion/strings.data.pack")) << variant;
        ResourceRoot layer(fixtures / variant);
        EXPECT_EQ(WFile::getContentFile("strings.data"), "") << variant;
        // The two readers report failure differently: an empty string from one, a null data object
        // from the other.
        EXPECT_TRUE(engine::FileSystem::getInstance()->readData("strings.data").isNull()) << variant;
    }
}

TEST(DemoPacks, PackedTreeGivesEveryFileOfThePlainTree) {
    const auto packed = dataRoot().parent_path() / "demo-packed";
    ASSERT_TRUE(std::filesystem::is_directory(packed / "Resources_encrytion"));
    // Names are collected from the plain tree, relative and with forward slashes, in the form in
    // which the game asks for them.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(resources()))
        if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), resources()).generic_string());
    // Directory order is unspecified, so sorting keeps failure messages in the same order on each
    // run.
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 1000u);
    ResourceRoot layer(packed);
    size_t plainCopies = 0;
    for (const auto& n : names) {
        // Here read() still goes to the plain tree through dataRoot(), while WFile looks in the
        // packed one.
        EXPECT_EQ(WFile::getContentFile(n), read(n)) << n;
        const bool shippedPlain = std::filesystem::is_regular_file(packed / "Resources_encrytion" / n);
        // Files with these two endings stay unpacked. The length test comes first because size() -
        // 4 would wrap round for a shorter name.
        const bool music = n.size() > 4 && (n.substr(n.size() - 4) == ".mp3" || n.substr(n.size() - 4) == ".ttf");
        if (n != "fonts-dejavu-core.copyright") {
            EXPECT_EQ(shippedPlain, music) << n;
        }
        plainCopies += shippedPlain;
    }
    EXPECT_GT(plainCopies, 50u);
}

}  // namespace
