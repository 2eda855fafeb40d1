// Deeply nested skeleton text: refused past the format's depth, at the root as inside an
// animation, without the parse or the walk over the keys reaching the end of a small stack;
// over-long text refused before it is parsed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileSystem.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/NestedJson.h"
#include "support/engine/SmallStackThread.h"
#include "tools/testsupport/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testsupport::repeated;

// `arrays` nested arrays around one key at 2 s, under animations / idle / bones: the key
// object sits at a depth of arrays + 4.
std::string animationWithNestedKey(int arrays) {
    // Root, animations and idle are levels 1 to 3, the arrays follow, and the key object is one
    // deeper, so a single array puts it at level 5. The three closing braces belong to those outer
    // objects.
    return R"({"animations": {"idle": {"bones": )" + repeated("[", arrays) + R"({"time": 2})" +
           repeated("]", arrays) + "}}}";
}

// Deep enough that using a stack frame per level would overflow a small stack.
constexpr int kHuge = 100000;

TEST(SkeletonJsonDepth, NestingPastTheFormatsDepthIsRefusedAtTheRootAndInsideAnAnimation) {
    struct Case {
        const char* label;
        std::string json;
        bool reads;
    };
    // The first two cases pin the limit: the key object sits exactly on it, then one level past
    // it. The unclosed text must be refused for its depth and not for its missing brackets, so the
    // limit has to apply before the end of the text is reached.
    const Case cases[] = {
        {"a key at the deepest level allowed", animationWithNestedKey(kMaxSkeletonJsonDepth - 4), true},
        {"a key one level deeper", animationWithNestedKey(kMaxSkeletonJsonDepth - 3), false},
        {"arrays at the root", repeated("[", kHuge) + repeated("]", kHuge), false},
        {"arrays under a root member", R"({"bones": )" + repeated("[", kHuge) + repeated("]", kHuge) + "}", false},
        {"objects inside an animation", R"({"animations": {"idle": )" + repeated(R"({"a": )", kHuge) + "1" +
                                            repeated("}", kHuge) + "}}",
         false},
        {"arrays inside an animation", animationWithNestedKey(kHuge), false},
        {"unclosed arrays inside an animation", R"({"animations": {"idle": {"bones": )" + repeated("[", kHuge), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool read = false;
        std::string error;
        // Starts at a value that cannot pass for the expected 2 if nothing is read.
        float duration = -1;
        // data is built and destroyed inside the call, so its teardown runs on the small stack
        // too. The results leave by reference and are checked afterwards.
        ASSERT_TRUE(testsupport::runOnSmallStack([&] {
            SkeletonData data;
            read = readSkeletonJson(c.json, 1.f, data, error);
            if (read && data.getAnimationCount() == 1) duration = data.getAnimation(0)->duration;
        }));
        EXPECT_EQ(read, c.reads);
        if (c.reads) {
            EXPECT_FLOAT_EQ(duration, 2.f);
        } else {
            // rfind from position 0 tests for a prefix, so the message may go on after the limit.
            EXPECT_EQ(error.rfind("nested deeper than " + std::to_string(kMaxSkeletonJsonDepth) + " levels", 0), 0u)
                << error;
        }
    }
}

TEST(SkeletonJsonDepth, TextLargerThanTheBoundIsRefusedAndTextOfTheBoundsSizeReads) {
    const std::string skeleton = animationWithNestedKey(1);
    // JSON allows trailing spaces, so the text reaches the exact limit and still holds the same
    // animation; one more space changes nothing but the size.
    const std::string padded = skeleton + std::string(kMaxSkeletonJsonBytes - skeleton.size(), ' ');
    SkeletonData data;
    std::string error;
    EXPECT_TRUE(readSkeletonJson(padded, 1.f, data, error)) << error;
    SkeletonData tooLarge;
    EXPECT_FALSE(readSkeletonJson(padded + " ", 1.f, tooLarge, error));
    EXPECT_EQ(error, "larger than " + std::to_string(kMaxSkeletonJsonBytes) + " bytes");
}

class SkeletonJsonDepthNode : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The cache outlasts a test, so it is emptied first to keep data loaded earlier from
        // standing in for this file. The scratch folder is then the one search path, where the
        // bare file names resolve.
        clearSkeletonDataCache();
        ASSERT_FALSE(scratch_.path().empty());
        folder_ = fs::path(scratch_.path());
        FileSystem::getInstance()->setSearchPaths({scratch_.path()});
    }
    void TearDown() override {
        // Undone before the base class shuts down. googletest also runs TearDown when an assertion
        // in SetUp has failed.
        clearSkeletonDataCache();
        FileSystem::getInstance()->resetForTesting();
        EngineFixture::TearDown();
    }
    testsupport::ScratchFolder scratch_{"ske-depth"};
    fs::path folder_;
};

TEST_F(SkeletonJsonDepthNode, TooDeepAFileGivesAnEmptySkeletonAndTheUsualLine) {
    // The stream is a temporary, closed at the end of the statement and so written out before the
    // node reads the file.
    std::ofstream(folder_ / "deep.json") << animationWithNestedKey(kHuge);
    std::ofstream(folder_ / "deep.atlas") << "";
    SkeletonNode* node = SkeletonNode::createWithFile("deep.json", "deep.atlas");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isLoaded());
    // A failed load still leaves data to call, holding no animations.
    EXPECT_EQ(node->getData()->getAnimationCount(), 0);
    // One line in all: the empty atlas adds none of its own.
    ASSERT_EQ(logs().lines().size(), 1u);
    EXPECT_EQ(logs().lines()[0].rfind("skeleton not loaded: deep.json: nested deeper than ", 0), 0u)
        << logs().lines()[0];
}

}  // namespace
}  // namespace engine
