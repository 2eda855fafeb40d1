// A render texture records the node drawn into it.
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class RenderTextureTest : public testsupport::EngineFixture {};

TEST_F(RenderTextureTest, RenderTextureRecordsItsNode) {
    // A zero width is refused with null instead of an empty texture.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    RenderTexture* rt = RenderTexture::create(64, 32);
    Node* node = Node::create();
    // A null node is refused and does not count as a draw: two calls are made here, but the draw
    // count checked below is 1.
    EXPECT_FALSE(rt->drawNode(nullptr));
    EXPECT_TRUE(rt->drawNode(node));
    EXPECT_EQ(rt->getSource(), node);
    EXPECT_EQ(rt->getPixelsWide(), 64);
    EXPECT_EQ(rt->getPixelsHigh(), 32);
    EXPECT_EQ(rt->getDrawCount(), 1);
}

}  // namespace
}  // namespace engine
