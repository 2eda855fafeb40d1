/*
 * Checks how the shared FileSystem object turns a bare name into a full path, reads and writes
 * files, and hands work to installed hooks. A name runs through the search paths and, inside them,
 * the resolution order; if that finds nothing, the resolve hook may supply a path. Search paths,
 * hooks, key and notice settings live in one process-wide instance, so the fixture resets it on
 * both sides of a test. Expected results are compared with real files in two scratch folders, one
 * for resources and one for writing.
 */
#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "tools/testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Data;
using engine::FileSystem;
using testsupport::ScratchFolder;

class FileSystemTest : public ::testing::Test {
protected:
    // The reset comes first because it would otherwise be free to undo the two roots set after it.
    // The writable path is given without a closing slash and names a folder that nothing here
    // creates, which the writable path test relies on.
    void SetUp() override {
        fs = FileSystem::getInstance();
        fs->resetForTesting();
        fs->setResourceRoot(root.path());
        fs->setWritablePath(writable.path() + "w");
    }
    void TearDown() override { fs->resetForTesting(); }

    // Both folders are members, so they outlive TearDown and the file system has dropped its paths
    // to them before they are destroyed.
    ScratchFolder root{"fsroot"};
    ScratchFolder writable{"fswrite"};
    FileSystem* fs = nullptr;
};

TEST_F(FileSystemTest, ResolvesNamesAcrossSearchPathsAndResolutionOrders) {
    root.write("first/a.png", "A1");
    root.write("first/img_worldmap12/lamp1.png", "L");
    root.write("second/a.png", "A2");
    root.write("second/c.png", "C");
    root.write("second/hd/c.png", "C-hd");
    // One path is given with a closing slash and one without; both forms have to work.
    fs->setSearchPaths({"first", "second/"});
    // The "hd" entry comes before the plain folder, so c.png, present as second/hd/c.png and
    // second/c.png, must give the hd copy. a.png has no hd copy and falls through to the plain
    // folder.
    fs->setResolutionOrder({"hd", ""});

    const struct {
        std::string name, expected;
    } cases[] = {
        {"a.png", root / "first/a.png"},                                  // first search path wins
        {"img_worldmap12/lamp1.png", root / "first/img_worldmap12/lamp1.png"},
        {"c.png", root / "second/hd/c.png"},                              // resolution order inside a path
        {"/elsewhere/none.png", "/elsewhere/none.png"},                   // absolute: unchanged
        {"missing.png", ""},
        {"", ""},
        {"img_worldmap12", ""},                                           // a folder is not a file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs->fullPathFor(c.name), c.expected) << c.name;
    }
}

TEST_F(FileSystemTest, SearchPathsAreStoredInFullFormWithoutDuplicates) {
    // The first two entries are one folder spelled with and without the slash, so they must
    // collapse into one. Relative entries gain the resource root in front, absolute ones only the
    // closing slash.
    fs->setSearchPaths({"Resources_encrytion/", "Resources_encrytion", "/abs/dir"});
    EXPECT_EQ(fs->getSearchPaths(), (std::vector<std::string>{root / "Resources_encrytion/", "/abs/dir/"}));
    // With true as the second argument the new path goes to the front and is searched before the
    // existing ones.
    fs->addSearchPath("extra", true);
    EXPECT_EQ(fs->getSearchPaths().front(), root / "extra/");
    // An empty list does not leave the search without a place to look: it falls back to the
    // resource root itself, which is why top.txt is then found.
    fs->setSearchPaths({});
    EXPECT_EQ(fs->getSearchPaths(), std::vector<std::string>{root.path()});
    root.write("top.txt", "t");
    EXPECT_EQ(fs->fullPathFor("top.txt"), root / "top.txt");
}

TEST_F(FileSystemTest, ResolveHookIsAskedOnlyOnAMiss) {
    root.write("res/plain.png", "p");
    root.write("res/packed.png.pack", "x");
    fs->setSearchPaths({"res"});
    std::vector<std::string> asked;
    engine::ResourceHooks hooks;
    // The hook looks up its own candidate with fullPathWithoutFallback. Going through fullPathFor
    // would turn a miss on "gone.png.pack" into another question to this same hook, with one more
    // ".pack" each time.
    hooks.resolveMissing = [&](const std::string& name) {
        asked.push_back(name);
        return FileSystem::getInstance()->fullPathWithoutFallback(name + ".pack");
    };
    fs->setResourceHooks(hooks);

    EXPECT_EQ(fs->fullPathFor("plain.png"), root / "res/plain.png");
    EXPECT_EQ(fs->fullPathFor("packed.png"), root / "res/packed.png.pack");
    EXPECT_EQ(fs->fullPathFor("gone.png"), "");
    // plain.png is absent from the list because a normal hit never reaches the hook. This check
    // stands before the exists and fileSize calls, since they resolve packed.png through the hook
    // too and could lengthen the list.
    EXPECT_EQ(asked, (std::vector<std::string>{"packed.png", "gone.png"}));
    EXPECT_EQ(fs->fullPathWithoutFallback("packed.png"), "");
    EXPECT_TRUE(fs->exists("packed.png"));
    // The size is that of the file the hook pointed to, whose content is the single byte "x".
    EXPECT_EQ(fs->fileSize("packed.png"), 1);
}

TEST_F(FileSystemTest, WritesRemovalsAndRenamesAreSeenAtOnce) {
    fs->setSearchPaths({fs->writablePath()});
    // This miss before the write is deliberate: if a failed lookup were remembered, the lookup
    // right after the write would still come back empty.
    EXPECT_EQ(fs->fullPathFor("data.txt"), "");
    ASSERT_TRUE(fs->writeString("data.txt", "a.png|b.png|"));
    EXPECT_EQ(fs->fullPathFor("data.txt"), fs->writablePath() + "data.txt");
    EXPECT_EQ(fs->readString("data.txt"), "a.png|b.png|");

    ASSERT_TRUE(fs->writeString(fs->writablePath() + "data.txt", "c.png|"));  // absolute form
    EXPECT_EQ(fs->readString("data.txt"), "c.png|");

    // Both the old and the new name are looked up afterwards, so a remembered path for data.txt
    // would show up here as a stale hit.
    ASSERT_TRUE(fs->rename("data.txt", "list.txt"));
    EXPECT_EQ(fs->fullPathFor("data.txt"), "");
    EXPECT_EQ(fs->readString("list.txt"), "c.png|");

    ASSERT_TRUE(fs->remove("list.txt"));
    EXPECT_EQ(fs->fullPathFor("list.txt"), "");
    EXPECT_FALSE(fs->remove("list.txt"));
    EXPECT_FALSE(fs->exists("list.txt"));
    // A missing file has size -1, which keeps it apart from an existing empty file of size 0.
    EXPECT_EQ(fs->fileSize("list.txt"), -1);
}

TEST_F(FileSystemTest, WritingLeavesNoTemporaryFileAndFailsCleanly) {
    // The length 3 is passed because a plain literal would end at the inner zero byte and only "a"
    // would be written.
    ASSERT_TRUE(fs->writeString("one.txt", std::string("a\0b", 3)));
    EXPECT_EQ(ScratchFolder::read(fs->writablePath() + "one.txt"), std::string("a\0b", 3));
    ASSERT_TRUE(fs->writeData("empty.bin", Data(std::string())));
    EXPECT_EQ(fs->fileSize(fs->writablePath() + "empty.bin"), 0);
    // ".saving" is the suffix of the temporary file; after a successful write no such file may
    // remain beside the target.
    EXPECT_FALSE(fs->exists(fs->writablePath() + "one.txt.saving"));

    engine::testing::LogCapture capture;
    // Writing does not create missing parent folders. It returns false with exactly one log line,
    // and the same write succeeds once createDirectory has made all three levels in one call.
    EXPECT_FALSE(fs->writeString("no/such/folder/x.txt", "x"));
    EXPECT_EQ(capture.lines().size(), 1u);
    ASSERT_TRUE(fs->createDirectory("no/such/folder/"));
    EXPECT_TRUE(fs->writeString("no/such/folder/x.txt", "x"));
}

TEST_F(FileSystemTest, WritablePathEndsWithSlashAndIsCreated) {
    const std::string path = fs->writablePath();
    EXPECT_EQ(path, writable / "w/");
    EXPECT_TRUE(fs->createDirectory(path));  // already there
    // A successful write proves that the folder exists on disk and not just as a stored path.
    EXPECT_TRUE(fs->writeString("probe", "1"));
}

TEST_F(FileSystemTest, DataKeepsNullApartFromEmptyAndStringsKeepNulBytes) {
    root.write("empty.txt", "");
    root.write("nul.bin", std::string("x\0y\0", 4));
    // readData tells a missing file (null) from an empty one (not null, no bytes). readString
    // cannot, as both give an empty string, so callers who need the difference must use readData.
    EXPECT_TRUE(fs->readData("missing.txt").isNull());
    const Data empty = fs->readData("empty.txt");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(fs->readString("nul.bin"), std::string("x\0y\0", 4));
    EXPECT_EQ(fs->readString("missing.txt"), "");
}

TEST_F(FileSystemTest, ReadHooksReplaceTheWholeFileReadersButNotTheRawOne) {
    root.write("word.txt", "abc");
    int depth = 0;
    int maxDepth = 0;
    engine::ResourceHooks hooks;
    // The counter rises on entry and falls once the raw read is back. If readRaw called the hook,
    // the nested entry would bring maxDepth to 2.
    hooks.readData = [&](const std::string& name) {
        maxDepth = std::max(maxDepth, ++depth);
        Data raw = FileSystem::getInstance()->readRaw(name);  // must not come back here
        --depth;
        // Null is passed on untouched; wrapping it in a new Data would make a missing file look
        // like an empty one.
        if (raw.isNull()) {
            return raw;
        }
        std::string bytes = raw.release();
        std::reverse(bytes.begin(), bytes.end());
        return Data(bytes);
    };
    // This lambda refers to the local hooks object, so that object has to stay alive with its
    // readData set for as long as the string hook can run.
    hooks.readString = [&](const std::string& name) { return hooks.readData(name).release(); };
    fs->setResourceHooks(hooks);

    EXPECT_EQ(fs->readRaw("word.txt").asString(), "abc");
    // Reversal also shows how often the hook ran: once turns "abc" into "cba", twice would give
    // "abc" again.
    EXPECT_EQ(fs->readData("word.txt").asString(), "cba");
    EXPECT_EQ(fs->readString("word.txt"), "cba");
    EXPECT_TRUE(fs->readData("missing.txt").isNull());
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(FileSystemTest, KeyIsCopiedAndReachesHooksInstalledLater) {
    {
        std::string temporary = "abcdefghi";
        fs->setKeyResources(temporary.c_str());
        // The buffer is overwritten with text of the same length and then goes out of scope, so an
        // implementation that kept only the pointer would hand the wrong key to the hook below.
        temporary.assign(9, 'X');
    }
    std::vector<std::string> seen;
    engine::ResourceHooks hooks;
    hooks.onKey = [&](const std::string& key) { seen.push_back(key); };
    engine::testing::LogCapture capture;
    // Installing the hooks delivers the key that was set earlier; the next call delivers its
    // replacement, so the hook sees both in order.
    fs->setResourceHooks(hooks);
    fs->setKeyResources("second123");
    EXPECT_EQ(seen, (std::vector<std::string>{"abcdefghi", "second123"}));
    for (const std::string& line : capture.lines()) {
        EXPECT_EQ(line.find("abcdefghi"), std::string::npos) << line;
        EXPECT_EQ(line.find("second123"), std::string::npos) << line;
    }
}

TEST_F(FileSystemTest, MissingFileNoticeIsLoggedOncePerNameWhileOn) {
    engine::testing::LogCapture capture;
    fs->fullPathFor("nope.png");
    fs->fullPathFor("nope.png");
    // The same missing name is asked for three times by two routes and must still give one line.
    fs->readData("nope.png");
    EXPECT_FALSE(fs->exists("other.png"));  // a check is not a failed load
    EXPECT_EQ(capture.count("file not found: nope.png"), 1);
    EXPECT_EQ(capture.lines().size(), 1u);

    fs->setMissingFileNotices(false);
    // A name not used before is needed here, since a repeated one would stay silent even with
    // notices on.
    fs->fullPathFor("quiet.png");
    EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
