// The game's file shortcuts: extensions, base names and full paths.
#include <gtest/gtest.h>

#include <string>

#include "ResourceFixture.h"
#include "toolkit/WFile.h"

namespace {

class WFileTest : public ::testing::Test {
protected:
    testsupport::ResourceFixture resources;
};

TEST_F(WFileTest, NamesAndFullPaths) {
    EXPECT_EQ(WFile::getExtension("img/btn_play.png"), "png");
    // Only the part after the last dot counts.
    EXPECT_EQ(WFile::getExtension("archive.tar.gz"), "gz");
    EXPECT_EQ(WFile::getExtension("README"), "");
    EXPECT_EQ(WFile::getFilename("img/sub/btn_play.png"), "btn_play");
    // Backslashes separate folders as well as slashes do, and only the last suffix is removed, so
    // the inner dot stays.
    EXPECT_EQ(WFile::getFilename("C:\\res\\a.b.json"), "a.b");
    EXPECT_EQ(WFile::getFilename("plain"), "plain");

    const std::string full = resources.resource("img/pic.txt", "plain bytes");
    EXPECT_EQ(WFile::getPathForFile("img/pic.txt"), full);
    // A file that cannot be found gives an empty path, not the name handed back.
    EXPECT_EQ(WFile::getPathForFile("img/none.txt"), "");
}

}  // namespace
