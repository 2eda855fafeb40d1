// The web-page box: a new box with its own web view for every showing, both gone after the hide,
// what the view was asked to load, and where the view stands on a usual and on a tall screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxWebContent.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/NodeWatch.h"
#include "engine/web/WebView.h"
#include "scenes/TopLayer.h"
#include "support/dialogs/TopBarFixture.h"

namespace {

constexpr const char* kPage = "https://social.example/fruitmatch";

using WebPageBoxTest = TopBarFixture;

TEST_F(WebPageBoxTest, EveryShowingIsANewBoxWhoseViewGoesWithItAfterTheHide) {
    TopLayer* top = top_;
    std::vector<std::string> keys;
    std::vector<const engine::Node*> nodes;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        top->setVisibleBoxWebContent(true, false);
        BoxWebContent* box = top->boxWebContent;
        ASSERT_NE(box, nullptr);
        box->setContent(kPage);  // as the map does after the setter
        engine::WebView* view = box->getWebView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getURL(), kPage);
        EXPECT_EQ(view->getLoadCount(), 1) << "a new view for every showing";
        EXPECT_TRUE(view->getScalesPageToFit());
        for (engine::Node* node : {static_cast<engine::Node*>(box), static_cast<engine::Node*>(view)}) {
            nodes.push_back(node);
            keys.push_back(engine::NodeWatch::watch(node));
        }
        wait(kSlide);
        top->setVisibleBoxWebContent(false, false);
        wait(kSlide);
        EXPECT_EQ(top->boxWebContent, nullptr);
        wait(1.0 / 60);
        // The box and its view are destroyed; nothing still points at either.
        for (std::size_t i = nodes.size() - 2; i < nodes.size(); ++i)
            EXPECT_FALSE(engine::NodeWatch::isWatched(nodes[i], keys[i]));
    }
    EXPECT_EQ(eventsOf("web"), (std::vector<std::string>{std::string("load ") + kPage, std::string("load ") + kPage}));
}

TEST_F(WebPageBoxTest, AnAddressThatIsNoPlainWebPageLoadsNothing) {
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "http://", ""}) {
        SCOPED_TRACE(address);
        BoxWebContent* box = BoxWebContent::create();
        stage(box);
        box->setContent(address);
        EXPECT_EQ(box->getWebView()->getLoadCount(), 0);
        EXPECT_EQ(box->getWebView()->getURL(), "");
        box->removeFromParent();
    }
    EXPECT_TRUE(eventsOf("web").empty());
}

TEST_F(WebPageBoxTest, OnATallScreenTheViewIsShorterAndStandsHigher) {
    struct Placed {
        float width;
        float margin;       // screen height the view leaves free
        float centreAbove;  // how far the view's centre stands above the box's
    };
    const auto place = [this](float height) {
        setVisibleHeight(height);
        BoxWebContent* box = BoxWebContent::create();
        stage(box);
        box->setContent(kPage);
        testsupport::runFrames(1);
        const engine::DrawRecord* record = nullptr;
        for (const engine::DrawRecord& r : engine::RenderPass::getInstance().lastFrame())
            if (r.text == kPage) record = &r;
        Placed placed{0, 0, 0};
        EXPECT_NE(record, nullptr);
        if (record) {
            const engine::Rect bounds = record->bounds();
            const engine::Vec2 centre = box->toWorldSpace(engine::Vec2());
            placed = {bounds.size.width, height - bounds.size.height,
                      bounds.origin.y + bounds.size.height / 2 - centre.y};
        }
        box->removeFromParent();
        return placed;
    };
    const Placed usual = place(1920);  // 16:9
    const Placed tall = place(2268);   // a ratio of 2.1
    EXPECT_FLOAT_EQ(usual.width, 1080);
    EXPECT_FLOAT_EQ(tall.width, 1080);
    EXPECT_FLOAT_EQ(tall.margin - usual.margin, 200);
    EXPECT_FLOAT_EQ(tall.centreAbove - usual.centreAbove, 100);
    EXPECT_FLOAT_EQ(usual.centreAbove, -120);
}

}  // namespace
