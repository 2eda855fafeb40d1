// The cross-promotion box filled from the fake game server: which links it offers and opens,
// the picture it downloads or clears, offline, a quick show and hide, and one fetch per run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxNewGame.h"
#include "engine/app/Application.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/DownloadImageController.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using ServerRequest = fakeserver::RequestType;

// Drives the promotion box through the top bar or directly, with a fake server whose record is set
// before the box is shown. The shared helper shows the box, lets pending work finish and returns
// it, so a test can go straight on to its labels, button and picture. The record is fetched once
// per run, so a test that needs a second record restarts first. Requests are counted in the fake
// server's log, and opened links are read from an Application object made by the test and from the
// web events.
class PromotionBoxTest : public TopBarFixture {
protected:
    // Shows the box through the top bar and waits for the promotion's answer.
    BoxNewGame* showAndFill() {
        showBox(&TopLayer::setVisibleNewGame);  // the slide outlasts the box's load delay
        pumpIdle();
        testsupport::runFrames(2);
        return top_->boxNewGame;
    }
    // Cast to int so that the checks can compare it with plain literals without mixing signed and
    // unsigned.
    int newGameRequests() const { return static_cast<int>(server->requests(ServerRequest::NewGame).size()); }
};

// Takes each link the whole way from server record to tap. The text must show every time, so a
// refused link costs the box only its button.
TEST_F(PromotionBoxTest, OnlyAPlainWebLinkShowsThePlayButtonAndOpens) {
    struct Case {
        const char* link;
        bool offered;
        const char* scheme;  // what the log names of a refused link
    };
    const Case cases[] = {
        {"https://x.example/p", true, nullptr},
        {"", false, nullptr},
        {"javascript:alert(1)", false, "javascript"},
        {"file:///etc/passwd", false, "file"},
        {"intent://x", false, "intent"},
        {"http://", false, "http"},
        {"content://contacts/people", false, "content"},
    };
    // Lives across the whole loop, so its list of opened links keeps growing; each case compares
    // with the count taken just before its tap.
    engine::Application application;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        server->setNewGame({"Fruit Farm", "Grow your own fruit!", c.link, ""});
        restart();  // the promotion is fetched once per run
        db()->setLoading(false);
        // Cleared after the restart, so the lines checked below belong to this link alone.
        logs().clear();
        BoxNewGame* box = showAndFill();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getContentLabel()->getString(), "Grow your own fruit!");
        EXPECT_EQ(box->getPlayButton()->isVisible(), c.offered);
        const std::size_t opened = application.openedURLs().size();
        // Tapped in the refused cases too, which proves that nothing opens and not merely that the
        // button is hidden.
        testsupport::tapNode(box->getPlayButton());
        if (c.offered) {
            ASSERT_EQ(application.openedURLs().size(), opened + 1);
            EXPECT_EQ(application.openedURLs().back(), c.link);
            EXPECT_EQ(eventsOf("web").back(), std::string("open ") + c.link);
        } else {
            EXPECT_EQ(application.openedURLs().size(), opened);
        }
        if (c.scheme) {
            EXPECT_TRUE(logs().contains(std::string("promotion link refused: scheme ") + c.scheme));
            for (const std::string& line : logs().lines()) EXPECT_EQ(line.find(c.link), std::string::npos) << line;
        }
        hideBox(&TopLayer::setVisibleNewGame);
    }
    // Over all seven links exactly one was opened, and it was opened once.
    EXPECT_EQ(application.openedURLs(), std::vector<std::string>{"https://x.example/p"});
}

// The box is made and filled by hand, without a server record. The link is good, so the button
// shows, but the tap finds no Application and must end quietly.
TEST_F(PromotionBoxTest, WithoutAnApplicationObjectThePlayButtonOpensNothing) {
    // Guards the premise: with an Application still alive the tap could open the link.
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    BoxNewGame* box = BoxNewGame::create();
    stage(box);
    box->setInformation({"Fruit Farm", "", "https://x.example/p", ""});
    ASSERT_TRUE(box->getPlayButton()->isVisible());
    testsupport::tapNode(box->getPlayButton());
    EXPECT_TRUE(eventsOf("web").empty());
}

TEST_F(PromotionBoxTest, ANamedPromotionDownloadsItsPictureAndOneWithoutANameClearsIt) {
    // The address leads to the fake server's avatar request, so each download of the picture can
    // be counted there.
    const std::string picture = server->requestUrl("request_avatar&facebookId=promo");
    server->setNewGame({"Fruit Farm", "", "", picture});
    BoxNewGame* box = showAndFill();
    // The record's arrival only starts the download; the texture checks mean something once the
    // controller is idle.
    ASSERT_TRUE(pump([] { return DownloadImageController::getInstance()->isIdle(); }));
    wait(0.3);  // the picture fades in
    EXPECT_TRUE(box->getPicture()->isVisible());
    // A visible picture could still be the demo image, so its name is checked as well as its
    // texture.
    EXPECT_NE(box->getPicture()->getimageNameNow(), "img_newsgame_demo.png");
    EXPECT_NE(box->getPicture()->getTexture(), nullptr);
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 1u);
    // An empty text shows nothing at first and fades in like any other.
    EXPECT_EQ(box->getContentLabel()->getString(), "");

    // Same picture address but no name: the texture must go and no second download may start, so
    // the Avatar count stays at one.
    box->setInformation({"", "Soon", "", picture});
    EXPECT_EQ(box->getPicture()->getTexture(), nullptr);
    EXPECT_EQ(box->getContentLabel()->getOpacity(), 255) << "a text shows at once";
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 1u);
}

TEST_F(PromotionBoxTest, OfflineTheOfflinePictureShowsAndNothingIsAsked) {
    host.setNetworked(false);
    // The record is complete, so whatever the box leaves out is left out because the network is
    // off.
    server->setNewGame({"Fruit Farm", "Grow", "https://x.example/p", server->requestUrl("request_avatar&facebookId=p")});
    BoxNewGame* box = showAndFill();
    EXPECT_TRUE(box->getOfflinePicture()->isVisible());
    EXPECT_FALSE(box->getPlayButton()->isVisible());
    EXPECT_EQ(box->getContentLabel()->getString(), "");
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(PromotionBoxTest, AQuickShowAndHideAsksNothingAndTheRecordIsFetchedOncePerRun) {
    server->setNewGame({"Fruit Farm", "Grow", "https://x.example/p", ""});
    top_->setVisibleNewGame(true, false);
    wait(0.1);
    top_->setVisibleNewGame(false, false);
    // Waits on after the hide, so that a load left pending would show up as a request.
    wait(0.5);
    pumpIdle();
    EXPECT_EQ(newGameRequests(), 0);

    // The first pass fetches the record; the second and third must fill the box from the one
    // already held, which is why the count after the loop is still one.
    for (int showing = 0; showing < 3; ++showing) {
        SCOPED_TRACE(showing);
        BoxNewGame* box = showAndFill();
        EXPECT_EQ(box->getContentLabel()->getString(), "Grow");
        EXPECT_TRUE(box->getPlayButton()->isVisible());
        EXPECT_FALSE(box->getOfflinePicture()->isVisible());
        hideBox(&TopLayer::setVisibleNewGame);
    }
    EXPECT_EQ(newGameRequests(), 1);
}

}  // namespace
