/*
 * Checks which addresses a web view and the application accept, and what a view leaves in the
 * frame's draw list. Loads and opened addresses are only recorded, so the tests read them back
 * through getters. The view has to be added to the scene and a frame run before its draw record
 * can be found by its address.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/render/RenderPass.h"
#include "engine/web/WebView.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class WebViewTest : public testsupport::EngineFixture {};

class PlainApplication : public Application {};

TEST_F(WebViewTest, AddressTableForLoadUrlAndOpenUrl) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {{"http://a.b/c", true},          {"HTTPS://x.y/?q=1", true},
                          {"", false},                     {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false},   {"intent://x", false},
                          {"http://", false},              {"https://a b", false}};
    PlainApplication app;
    WebView* view = WebView::create();
    int loads = 0;
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        EXPECT_EQ(view->loadURL(c.url), c.ok) << c.url;
        EXPECT_EQ(app.openURL(c.url), c.ok) << c.url;
        if (c.ok) {
            ++loads;
            opened.push_back(c.url);
        }
        EXPECT_EQ(view->getURL(), loads ? opened.back() : "") << c.url;
    }
    EXPECT_EQ(view->getLoadCount(), 2);
    EXPECT_EQ(app.openedURLs(), opened);
}

TEST_F(WebViewTest, RecordsFitFlagReloadsAndWorldRectangle) {
    WebView* view = WebView::create();
    view->setContentSize(Size(800, 600));
    view->setPosition(100, 200);
    view->setScalesPageToFit(true);
    view->reload();  // nothing loaded yet
    view->loadURL("https://promo.example/page");
    view->reload();
    scene()->addChild(view);
    testsupport::runFrames(1);
    EXPECT_TRUE(view->getScalesPageToFit());
    // Of the two reload calls only the one after loadURL counts.
    EXPECT_EQ(view->getReloadCount(), 1);
    const DrawRecord* record = nullptr;
    for (const DrawRecord& r : RenderPass::getInstance().lastFrame())
        if (r.text == "https://promo.example/page") record = &r;
    ASSERT_NE(record, nullptr);
    // The record pointer leads into the last frame's list, so its bounds are copied out before
    // another frame runs.
    const Rect bounds = record->bounds();
    EXPECT_FLOAT_EQ(bounds.origin.x, 100);
    EXPECT_FLOAT_EQ(bounds.origin.y, 200);
    EXPECT_FLOAT_EQ(bounds.size.width, 800);
    EXPECT_FLOAT_EQ(bounds.size.height, 600);
    WebView* other = WebView::create();  // keeps the frame's draw list non-empty
    other->loadURL("http://other.example/");
    scene()->addChild(other);
    view->setVisible(false);
    testsupport::runFrames(1);
    // An empty list would let the loop below pass without comparing a single record.
    ASSERT_FALSE(RenderPass::getInstance().lastFrame().empty());
    for (const DrawRecord& r : RenderPass::getInstance().lastFrame()) EXPECT_NE(r.text, "https://promo.example/page");
}

}  // namespace
}  // namespace engine
