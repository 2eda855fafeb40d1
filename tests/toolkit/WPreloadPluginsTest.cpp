// The texture list: adding only new plain names and writing the list back.
#include <gtest/gtest.h>

#include <string>

#include "ResourceFixture.h"
#include "toolkit/WPreloadPlugins.h"

namespace {

class WPreloadPluginsTest : public ::testing::Test {
protected:
    testsupport::ResourceFixture resources;
};

TEST_F(WPreloadPluginsTest, TextureListAddsOnlyNewPlainNamesAndWritesTheListBack) {
    WPreloadPlugins* list = WPreloadPlugins::getInstance();
    // The list is a singleton, so names left by another test would change which ones count as new.
    list->resetForTesting();
    const std::string listFile = resources.writable / "data.txt";
    resources.writable.write("data.txt", "a.png|b.png|");
    // Reads in the two names already on disk, which is why "b.png" is a duplicate below.
    list->preloadWithFile(listFile, [](const std::string&) {});
    EXPECT_TRUE(list->push_back("c.png"));
    EXPECT_FALSE(list->push_back(""));
    EXPECT_FALSE(list->push_back("b.png"));
    // A full path is not a plain name and is refused.
    EXPECT_FALSE(list->push_back(resources.writable / "avatar.png"));
    // Each name is followed by a separator, including the last.
    EXPECT_EQ(testsupport::ScratchFolder::read(listFile), "a.png|b.png|c.png|");
    list->resetForTesting();
}

}  // namespace
