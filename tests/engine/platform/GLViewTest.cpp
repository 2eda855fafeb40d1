/*
 * Checks how a view fits the 1080 by 1920 design area into a frame and how the director converts
 * points through it. Each test creates a view, sets its sizes and installs it in the shared
 * director, which then answers for that view. Conversions are run in both directions, from view to
 * GL and back. The remaining tests cover sizes without a design resolution, context attributes and
 * the content scale.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "support/engine/EngineFixture.h"

using engine::Director;
using engine::GLView;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

class GLViewTest : public testsupport::EngineFixture {};

// View points count y from the top and GL points from the bottom. In the 1080x2340 frame the
// picture is 1920 high, so (2340 - 1920) / 2 = 210 pixels stay free above and below, and view y
// 210 maps to GL y 1920.
TEST_F(GLViewTest, ViewToGLFollowsTheShowAllViewport) {
    struct Case {
        float frameW, frameH;
        Vec2 view;
        Vec2 gl;
        engine::Rect viewport;
    };
    // The smaller of the two frame-to-design ratios is the scale. For 540x960 it is 0.5, so view
    // (270, 480) becomes (540, 960). For 1200x1920 it is 1, which leaves a margin of 60 at the
    // left.
    const Case cases[] = {
        {1080, 1920, Vec2(0, 0), Vec2(0, 1920), engine::Rect(0, 0, 1080, 1920)},
        {1080, 1920, Vec2(540, 1920), Vec2(540, 0), engine::Rect(0, 0, 1080, 1920)},
        {1080, 2340, Vec2(100, 210), Vec2(100, 1920), engine::Rect(0, 210, 1080, 1920)},
        {1080, 2340, Vec2(100, 2130), Vec2(100, 0), engine::Rect(0, 210, 1080, 1920)},
        {1200, 1920, Vec2(60, 960), Vec2(0, 960), engine::Rect(60, 0, 1080, 1920)},
        {540, 960, Vec2(270, 480), Vec2(540, 960), engine::Rect(0, 0, 540, 960)},
    };
    for (const Case& c : cases) {
        RefPtr<GLView> view(GLView::create("t"));
        view->setFrameSize(c.frameW, c.frameH);
        view->setDesignResolution(1080, 1920);
        Director::getInstance()->setGLView(view.get());
        EXPECT_EQ(view->getViewport(), c.viewport) << c.frameW << "x" << c.frameH;
        const Vec2 gl = Director::getInstance()->viewToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3f);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3f);
        const Vec2 back = Director::getInstance()->glToView(gl);
        EXPECT_NEAR(back.x, c.view.x, 1e-3f);
        EXPECT_NEAR(back.y, c.view.y, 1e-3f);
        EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(1080, 1920));
    }
}

TEST_F(GLViewTest, BeforeADesignResolutionEverySizeIsTheFrameSize) {
    RefPtr<GLView> view(GLView::create("game"));
    EXPECT_EQ(view->getFrameSize(), Size(1080, 1920));
    view->setFrameSize(720, 1280);
    Director::getInstance()->setGLView(view.get());
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(720, 1280));
    EXPECT_EQ(Director::getInstance()->getWindowSize(), Size(720, 1280));
    EXPECT_EQ(view->getTitle(), "game");
}

// A view takes the director's attributes when it is created and again when it is installed, so
// changing them in between must show up after setGLView.
TEST_F(GLViewTest, ViewsReadTheDirectorsContextAttributes) {
    engine::GLContextAttributes attributes;
    attributes.depth = 16;
    attributes.stencil = 0;
    Director::setGLContextAttributes(attributes);
    RefPtr<GLView> created(GLView::create("a"));
    EXPECT_EQ(created->getContextAttributes(), attributes);
    engine::GLContextAttributes wanted;
    Director::setGLContextAttributes(wanted);
    Director::getInstance()->setGLView(created.get());  // installing reads them again
    EXPECT_EQ(created->getContextAttributes(), wanted);
    EXPECT_EQ(wanted.red, 8);
    EXPECT_EQ(wanted.depth, 24);
    EXPECT_EQ(wanted.stencil, 8);
}

// A request for scale 2 leaves the factor at 1 and writes a log line instead of failing.
TEST_F(GLViewTest, OnlyContentScaleOneIsSupported) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    EXPECT_EQ(Director::getInstance()->getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(logs().lines().empty());
}

}  // namespace
