/*
 * Checks what a frame sends to the GL state and what it leaves in the renderer's draw records, for
 * rectangle clips, stencil clips and plain sprites. A test builds a tree under the scene, runs a
 * frame, then compares the logged calls and looks records up by node name. Clip commands travel
 * through the same queue as the draws, so their place in that queue decides which sprites they
 * affect. Each scissor or stencil change has to be undone within its frame, or the next frame
 * would start from a different state.
 */
#include "engine/render/RenderPass.h"

#include "engine/director/Director.h"
#include "engine/fixtures/ResourceFolderFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "support/engine/RenderHarness.h"
#include "support/engine/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;

// The scissor protocol of a rectangle clip that nests inside another: its before and after
// commands run inside the renderer's queue, so the queries and changes happen in draw order.
class RectClip : public engine::Node {
public:
    // The new object's first reference goes to the autorelease pool, so the clip must be added to
    // a parent to live on.
    static RectClip* create(const Rect& rect) {
        auto* clip = new RectClip();
        clip->rect_ = rect;
        clip->autorelease();
        return clip;
    }
    // A hidden clip queues neither command, which keeps the pair balanced. Both commands use this
    // node's global z, so children with the same value are drawn between them; a child with
    // another global z is sorted away from the pair and is not covered by this box. The lambdas
    // hold a bare pointer, so the node must still exist when the queue runs.
    void visit(engine::Renderer* renderer, const engine::Mat4& parent, std::uint32_t flags) override {
        if (!isVisible()) return;
        engine::RenderPass& pass = engine::RenderPass::getInstance();
        pass.queueCustom(renderer, getGlobalZOrder(), [this] { before(); });
        engine::Node::visit(renderer, parent, flags);
        pass.queueCustom(renderer, getGlobalZOrder(), [this] { after(); });
    }

private:
    // Gives the clip box in world units. The corner starts at this node's world origin, and the
    // box's offset and size are multiplied by the scales of this node and its ancestors. Under a
    // total scale of 2, an offset of 10 and a width of 50 become 20 and 100. Rotation and skew do
    // not enter the size, so the chain is expected to have neither.
    Rect viewRect() const {
        const Vec2 o = toWorldSpace(Vec2::ZERO);
        float sx = 1, sy = 1;
        for (const engine::Node* n = this; n; n = n->getParent()) {
            sx *= n->getScaleX();
            sy *= n->getScaleY();
        }
        return Rect(o.x + rect_.getMinX() * sx, o.y + rect_.getMinY() * sy, rect_.size.width * sx,
                    rect_.size.height * sy);
    }
    // Runs in draw order, so the scissor it finds is the one an enclosing clip has just set. It
    // saves that state for after().
    void before() {
        engine::GLView* view = engine::Director::getInstance()->getGLView();
        const Rect v = viewRect();
        restored_ = view->isScissorEnabled();
        if (restored_) {
            parent_ = view->getScissorPoints();
            if (v.intersectsRect(parent_)) {
                // The overlap starts at the larger of the two lower edges and ends at the smaller
                // of the two upper ones. Subtracting the start from the end turns it into a width
                // and a height.
                const float left = std::max(v.getMinX(), parent_.getMinX());
                const float bottom = std::max(v.getMinY(), parent_.getMinY());
                view->setScissorPoints(Rect(left, bottom, std::min(v.getMaxX(), parent_.getMaxX()) - left,
                                            std::min(v.getMaxY(), parent_.getMaxY()) - bottom));
            }
        } else {
            view->enableScissor(true);
            view->setScissorPoints(v);
        }
    }
    // Undoes what before() did in the same frame: inside another clip the saved outer box is put
    // back, otherwise the scissor is switched off. It relies on before() having run first.
    void after() {
        engine::GLView* view = engine::Director::getInstance()->getGLView();
        if (restored_) {
            view->setScissorPoints(parent_);
        } else {
            view->enableScissor(false);
        }
    }
    Rect rect_;
    // The outer clip's box, meaningful while restored_ is true.
    Rect parent_;
    // True when a scissor was already on as before() ran. It is set afresh each frame, since the
    // clip may be moved to another parent.
    bool restored_ = false;
};

class RenderPassTest : public testsupport::ResourceFolderFixture {
protected:
    void SetUp() override {
        testsupport::ResourceFolderFixture::SetUp();
        // The picture's size of 100 by 100 is what the expected sprite corners are worked out
        // from.
        writePicture("img_cell.png", 100, 100);
    }
    // Adds a named sprite to the parent, which keeps it alive. The name is how findRecord gets at
    // its draw record later.
    engine::Sprite* sprite(const std::string& name, engine::Node* parent, const Vec2& position, float globalZ = 0) {
        engine::Sprite* s = engine::Sprite::create("img_cell.png");
        s->setName(name);
        s->setPosition(position);
        s->setGlobalZOrder(globalZ);
        parent->addChild(s);
        return s;
    }
};

TEST_F(RenderPassTest, NestedScissorClipsRestoreTheOuterBox) {
    // The clip class is passed in as a factory, so the helper builds the tree without knowing
    // which kind of clip it nests.
    const auto [outer, inner] =
        testsupport::buildNestedClips(scene(), [](const Rect& r) { return RectClip::create(r); });
    sprite("inside", inner, Vec2(50, 50));
    sprite("beyond", inner, Vec2(50, 900));  // inside the inner box, above the outer one
    sprite("outerOnly", outer, Vec2(800, 300));

    const std::vector<std::string> expected = testsupport::nestedClipCalls();
    EXPECT_EQ(testsupport::renderFrameCalls(), expected);

    const engine::DrawRecord* in = testsupport::findRecord("inside");
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->scissorEnabled);
    // The outer box spans y 180 to 180 + 950 = 1130, so the inner box, which starts at 400, keeps
    // 1130 - 400 = 730 of height. Its x range, 100 to 600, lies within the outer 60 to 960 and
    // stays whole.
    EXPECT_EQ(in->scissorRect, Rect(100, 400, 500, 730));
    EXPECT_FALSE(in->outsideScissor);
    EXPECT_EQ(in->corners[0], Vec2(100, 400));  // bottom left: (100,400) + (50,50) - half of 100
    EXPECT_EQ(in->corners[2], Vec2(200, 500));
    EXPECT_EQ(in->texturePath, resourcePath("img_cell.png"));
    // The sprite's centre is at y 400 + 900 = 1300, so its lower edge at 1250 is already above the
    // clip's top at 1130. It is still recorded, with a flag saying that it falls outside.
    EXPECT_TRUE(testsupport::findRecord("beyond")->outsideScissor);
    EXPECT_EQ(testsupport::findRecord("outerOnly")->scissorRect, Rect(60, 180, 900, 950));

    // The next frame gives the same sequence: the state is balanced.
    EXPECT_EQ(testsupport::renderFrameCalls(), expected);
}

// Records are sorted by global z, and equal values keep the order of the tree: c (-1), then a and
// d (both 0), then b (2). A hidden sprite and one without a texture leave no record.
TEST_F(RenderPassTest, RecordsComeInGlobalZOrderWithTheirState) {
    sprite("a", scene(), Vec2(10, 10), 0);
    sprite("b", scene(), Vec2(10, 10), 2);
    sprite("c", scene(), Vec2(10, 10), -1);
    engine::Sprite* d = sprite("d", scene(), Vec2(10, 10), 0);
    d->setOpacity(100);
    d->setColor(engine::Color3B(10, 20, 30));
    engine::Sprite* hidden = sprite("hidden", scene(), Vec2(10, 10), 0);
    hidden->setVisible(false);
    engine::Sprite* bare = sprite("bare", scene(), Vec2(10, 10), 0);
    bare->setTexture(nullptr);

    testsupport::runFrames(1);
    std::vector<std::string> order;
    for (const engine::DrawRecord& r : testsupport::lastFrameRecords()) order.push_back(r.name);
    // Compares addresses, to show that the helper hands out the renderer's own list and not a
    // copy.
    EXPECT_EQ(&engine::Director::getInstance()->getRenderer()->lastFrame(), &testsupport::lastFrameRecords());
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "d", "b"}));
    const engine::DrawRecord* rd = testsupport::findRecord("d");
    EXPECT_EQ(rd->opacity, 100);
    EXPECT_EQ(rd->color, engine::Color3B(10, 20, 30));
    EXPECT_EQ(rd->kind, engine::DrawKind::Sprite);
    EXPECT_FALSE(rd->scissorEnabled);
    EXPECT_EQ(rd->nodeId, d->getDrawId());
    EXPECT_NE(rd->nodeId, testsupport::findRecord("a")->nodeId);

    // A frame that draws nothing leaves an empty list.
    scene()->removeAllChildren();
    testsupport::runFrames(1);
    EXPECT_TRUE(testsupport::lastFrameRecords().empty());
}

// Scissor boxes are given in design units and reach GL in frame pixels. The scale 0.5 and the
// offset 120 turn x 60 into 30, y 180 into 90 + 120 = 210, and the size 900x950 into 450x475.
TEST_F(RenderPassTest, ScissorPointsFollowTheViewScale) {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    view->setFrameSize(540, 1200);
    view->setDesignResolution(1080, 1920);  // s = 0.5, viewport y offset 120
    // Clears what the set-up has logged, so the list below holds just the two scissor calls.
    engine::gl::State::current().clearCalls();
    view->enableScissor(true);
    view->setScissorPoints(Rect(60, 180, 900, 950));
    EXPECT_TRUE(view->isScissorEnabled());
    EXPECT_EQ(engine::gl::State::current().calls(),
              (std::vector<std::string>{"scissor on", "scissor 30,210,450,475"}));
    // The getter returns the box in design units as it was set. A nested clip needs this to
    // intersect with it and to put it back without converting.
    EXPECT_EQ(view->getScissorPoints(), Rect(60, 180, 900, 950));
    view->enableScissor(false);
}

// Nests a normal clip inside an inverted one. Each level is pushed before its content and popped
// after it, innermost first, and each record carries the depth and inversion that applied when it
// was drawn.
TEST_F(RenderPassTest, NestedClippingNodesPushAndPopStencilLevels) {
    engine::Sprite* hole = engine::Sprite::create("img_cell.png");
    hole->setName("hole");
    engine::ClippingNode* overlay = engine::ClippingNode::create(hole);
    overlay->setInverted(true);
    overlay->setAlphaThreshold(0.05f);
    scene()->addChild(overlay);
    // The tutorial overlay: an inverted clip over a black layer of alpha 155.
    engine::ColorLayer* dimLayer = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 155));
    dimLayer->setName("dim");
    overlay->addChild(dimLayer);

    engine::Sprite* mask = engine::Sprite::create("img_cell.png");
    engine::ClippingNode* inner = engine::ClippingNode::create(mask);
    overlay->addChild(inner);
    sprite("deep", inner, Vec2(0, 0));

    EXPECT_EQ(overlay->getChildrenCount(), 2u);  // the stencil is not a child
    // The stencil has no parent, so its running state has to come from the clipping node that
    // holds it.
    EXPECT_EQ(hole->getParent(), nullptr);
    EXPECT_TRUE(hole->isRunning());  // it entered with the clipping node

    // A push line shows the level, the inversion if set, and the alpha threshold: 0.05 for the
    // overlay and 1 for the inner clip, which was left at its default.
    EXPECT_EQ(testsupport::renderFrameCalls(),
              (std::vector<std::string>{"stencil push 1 inverted 0.05", "stencil push 2 1", "stencil pop 2",
                                        "stencil pop 1"}));
    const engine::DrawRecord* stencil = testsupport::findRecord("hole");
    ASSERT_NE(stencil, nullptr);
    EXPECT_TRUE(stencil->isStencil);
    const engine::DrawRecord* dim = testsupport::findRecord("dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->kind, engine::DrawKind::ColorLayer);
    EXPECT_EQ(dim->color, engine::Color3B(0, 0, 0));
    EXPECT_EQ(dim->opacity, 155);
    // The layer was created without a size and covers the whole 1080 by 1920 area.
    EXPECT_EQ(dim->bounds(), Rect(0, 0, 1080, 1920));
    EXPECT_FALSE(dim->isStencil);
    EXPECT_EQ(dim->stencilDepth, 1);
    EXPECT_TRUE(dim->stencilInverted);
    const engine::DrawRecord* deep = testsupport::findRecord("deep");
    EXPECT_EQ(deep->stencilDepth, 2);
    // The flag describes the innermost clip, so the inverted overlay outside does not show in it.
    EXPECT_FALSE(deep->stencilInverted);

    // Removal drops the scene's reference. This one keeps the overlay, and with it the stencil,
    // alive for the check that the stencil leaves together with its clip.
    engine::RefPtr<engine::ClippingNode> keep(overlay);
    overlay->removeFromParent();
    EXPECT_FALSE(hole->isRunning());
}

// The stencil covers the full screen and its listener would claim a touch, so a count of 0 cannot
// come from a missed hit. The child's listener under the same clip does get the tap, which shows
// that clipping does not block touches as such.
TEST_F(RenderPassTest, TheStencilsListenerNeverGetsATouch) {
    engine::Node* stencil = engine::Node::create();
    stencil->setContentSize(engine::Size(1080, 1920));
    int stencilTouches = 0;
    auto* listener = engine::OneByOneTouchListener::create();
    listener->onBegan = [&](engine::Touch*, engine::Event*) {
        ++stencilTouches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, stencil);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    scene()->addChild(clip);
    engine::Node* child = engine::Node::create();
    clip->addChild(child);
    int childTouches = 0;
    auto* childListener = engine::OneByOneTouchListener::create();
    childListener->onBegan = [&](engine::Touch*, engine::Event*) {
        ++childTouches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(childListener, child);

    testsupport::runFrames(1);
    testsupport::TouchDriver touches;
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(stencilTouches, 0);
    EXPECT_EQ(childTouches, 1);
}

// A clipping node without a stencil makes no stencil calls, and its child is drawn at depth 0.
TEST_F(RenderPassTest, NoStencilOrTooDeepDrawsUnclipped) {
    engine::ClippingNode* plain = engine::ClippingNode::create();
    scene()->addChild(plain);
    sprite("free", plain, Vec2(0, 0));
    EXPECT_TRUE(testsupport::renderFrameCalls().empty());
    EXPECT_EQ(testsupport::findRecord("free")->stencilDepth, 0);

    engine::Node* parent = scene();
    // Goes two levels past the limit, so the two innermost clips push nothing and the sprite below
    // them stays at the depth kMaxDepth.
    for (int level = 0; level < engine::ClippingNode::kMaxDepth + 2; ++level) {
        engine::ClippingNode* clip = engine::ClippingNode::create(engine::Sprite::create("img_cell.png"));
        parent->addChild(clip);
        parent = clip;
    }
    sprite("bottom", parent, Vec2(0, 0));
    const auto calls = testsupport::renderFrameCalls();
    // Searching backwards from position 0 can match at the very start alone, so this counts the
    // calls that begin with the prefix.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("stencil push", 0) == 0; }),
              engine::ClippingNode::kMaxDepth);
    EXPECT_EQ(testsupport::findRecord("bottom")->stencilDepth, engine::ClippingNode::kMaxDepth);
    // A second frame meets the same two excess levels again, yet the message must have been logged
    // once in total.
    testsupport::renderFrameCalls();
    EXPECT_EQ(logs().count("clipping nested deeper than 8 levels: drawn unclipped"), 1);
}

}  // namespace
