// The result box as the top bar shows it: a win brings the gift-video button up only when the
// host has a video ready, and a loss leaves the button as it was.
#include <gtest/gtest.h>

#include "dialogs/BoxResult.h"
#include "scenes/HeadsUpFixture.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "toolkit/WButtonSprite.h"

namespace {

class ResultGiftButtonTest : public HeadsUpFixture {
protected:
    BoxResult* showResult(int stars) {
        db()->setNowTarget(300, true);
        db()->setPlayTarget(12);
        top->setVisibleResult(true, false);
        BoxResult* box = top->boxResult;
        if (box) box->showStar(0.5f, stars, true);
        frames(0.5);
        return box;
    }
};

TEST_F(ResultGiftButtonTest, AWinShowsTheGiftButtonWhenAVideoIsReady) {
    host.setVideoReady(true);
    ASSERT_NE(showResult(3), nullptr);
    EXPECT_EQ(top->getGiftVideoButton()->getOpacity(), 255);
}

TEST_F(ResultGiftButtonTest, AWinKeepsTheGiftButtonHiddenWithoutAVideo) {
    host.setVideoReady(true);
    top->updateStateGiftVideo(true);
    frames(0.5);
    ASSERT_EQ(top->getGiftVideoButton()->getOpacity(), 255);
    // The video went while the level ran: the result's update takes the button away.
    host.setVideoReady(false);
    ASSERT_NE(showResult(2), nullptr);
    EXPECT_EQ(top->getGiftVideoButton()->getOpacity(), 0);
}

TEST_F(ResultGiftButtonTest, ALossLeavesTheGiftButtonAlone) {
    host.setVideoReady(false);
    top->updateStateGiftVideo(true);
    frames(0.5);
    ASSERT_EQ(top->getGiftVideoButton()->getOpacity(), 0);
    host.setVideoReady(true);
    ASSERT_NE(showResult(-1), nullptr);
    EXPECT_EQ(top->getGiftVideoButton()->getOpacity(), 0);
}

}  // namespace
