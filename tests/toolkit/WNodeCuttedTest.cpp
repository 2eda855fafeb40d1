// The clip node, read from the recorded GL calls and draw records of one render pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitNodeFixture.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderPass.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WSprite.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace testsupport {
namespace {

// Lets a test build a node tree, render one frame and read back two things: the scissor calls in
// the order they were issued, and the scissor state stored with a sprite's draw.
class ClipTest : public ToolkitNodeFixture {
protected:
    // The scissor calls of one rendered frame.
    std::vector<std::string> renderScissorCalls() {
        // Clearing first limits the log to the one frame rendered next; calls from earlier frames
        // would break the exact sequences the tests expect.
        engine::gl::State::current().clearCalls();
        frames(1);
        std::vector<std::string> calls;
        for (const std::string& call : engine::gl::State::current().calls()) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            if (call.rfind("scissor", 0) == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    const engine::DrawRecord* recordOf(const WSprite* sprite) const {
        for (const engine::DrawRecord& record : engine::RenderPass::getInstance().lastFrame()) {
            // Null means that the sprite was not drawn in the last frame. The result points into
            // that frame's records, so read it before rendering again.
            if (record.nodeId == sprite->getDrawId()) {
                return &record;
            }
        }
        return nullptr;
    }

    WSprite* pictureIn(Node* parent, const Vec2& position) {
        WSprite* picture = WSprite::create(kBig);
        picture->setPosition(position);
        parent->addChild(picture);
        return picture;
    }
};

TEST_F(ClipTest, AClipInsideAClipShowsTheIntersectionAndRestoresTheOuterOne) {
    WNodeCutted* panel = WNodeCutted::create(Rect(100, 100, 800, 600));
    scene()->addChild(panel);
    WNodeCutted* list = WNodeCutted::create(Rect(0, 0, 400, 400));
    // In scene coordinates the list covers x 600 to 1000 and y 500 to 900, the panel x 100 to 900
    // and y 100 to 700. The overlap is 300 wide and 200 high, starting at 600,500.
    list->setPosition(Vec2(600, 500));
    panel->addChild(list);
    WSprite* row = pictureIn(list, Vec2(200, 200));
    WSprite* afterList = pictureIn(panel, Vec2(300, 300));
    // The higher order puts this sprite after the list, when the panel's rectangle must be in
    // force again.
    afterList->setLocalZOrder(1);

    EXPECT_THAT(renderScissorCalls(),
                ElementsAre("scissor on", "scissor 100,100,800,600", "scissor 600,500,300,200",
                            "scissor 100,100,800,600", "scissor off"));
    const engine::DrawRecord* rowRecord = recordOf(row);
    ASSERT_NE(rowRecord, nullptr);
    EXPECT_TRUE(rowRecord->scissorEnabled);
    EXPECT_EQ(rowRecord->scissorRect, Rect(600, 500, 300, 200));
    const engine::DrawRecord* afterRecord = recordOf(afterList);
    ASSERT_NE(afterRecord, nullptr);
    EXPECT_EQ(afterRecord->scissorRect, Rect(100, 100, 800, 600)) << "the outer clip is back after the list";
}

TEST_F(ClipTest, AClipWhollyOutsideItsEnclosingClipShowsNothing) {
    WNodeCutted* panel = WNodeCutted::create(Rect(100, 100, 800, 600));
    scene()->addChild(panel);
    WNodeCutted* list = WNodeCutted::create(Rect(0, 0, 400, 400));
    // The list begins at x 1000 and y 800, past the panel's edges at 900 and 700. The overlap is
    // held at zero size instead of going negative.
    list->setPosition(Vec2(1000, 800));
    panel->addChild(list);
    WSprite* row = pictureIn(list, Vec2(200, 200));

    EXPECT_THAT(renderScissorCalls(), ElementsAre("scissor on", "scissor 100,100,800,600", "scissor 1000,800,0,0",
                                                  "scissor 100,100,800,600", "scissor off"));
    const engine::DrawRecord* rowRecord = recordOf(row);
    ASSERT_NE(rowRecord, nullptr);
    EXPECT_TRUE(rowRecord->outsideScissor);
}

TEST_F(ClipTest, AMirroredClipGetsAPositiveRectangleAtTheMirroredPlace) {
    Node* mirror = Node::create();
    mirror->setPosition(Vec2(540, 0));
    // A point x lands at 540 - x, so the clip's edges 100 and 300 become 440 and 240. The smaller
    // one is the new left edge and the width stays 200.
    mirror->setScaleX(-1.0f);
    scene()->addChild(mirror);
    WNodeCutted* clip = WNodeCutted::create(Rect(100, 50, 200, 300));
    mirror->addChild(clip);

    EXPECT_EQ(clip->getViewRect(), Rect(240, 50, 200, 300));
    EXPECT_THAT(renderScissorCalls(), ElementsAre("scissor on", "scissor 240,50,200,300", "scissor off"));

    // Horizontally, 540 + 2 * 100 = 740 with width 400. Vertically, the edges 50 and 350 become
    // -25 and -175, so the rectangle starts at -175 with height 150.
    mirror->setScale(2.0f, -0.5f);
    EXPECT_EQ(clip->getViewRect(), Rect(740, -175, 400, 150));
}

TEST_F(ClipTest, ADisabledClipDrawsItsChildrenUnclipped) {
    WNodeCutted* panel = WNodeCutted::create(Rect(100, 100, 10, 10));
    scene()->addChild(panel);
    panel->setEnable(false);
    WSprite* row = pictureIn(panel, Vec2(500, 500));

    EXPECT_THAT(renderScissorCalls(), IsEmpty());
    const engine::DrawRecord* rowRecord = recordOf(row);
    ASSERT_NE(rowRecord, nullptr);
    EXPECT_FALSE(rowRecord->scissorEnabled);

    // The same node clips again in the next frame, so switching it off loses nothing of its
    // rectangle.
    panel->setEnable(true);
    EXPECT_THAT(renderScissorCalls(), ElementsAre("scissor on", "scissor 100,100,10,10", "scissor off"));
}

}  // namespace
}  // namespace testsupport
