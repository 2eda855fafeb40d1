// One row of the in-app store on its own: the end time of its countdown from whatever time
// left it is given, and its picture download, which only http and https addresses start and
// which the row forgets when it leaves the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "dialogs/ItemInappPurchase.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WallClock.h"
#include "engine/label/Label.h"
#include "state/DownloadImageController.h"
#include "support/dialogs/DialogFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

// Tests a store row outside its store, with the clock fixed at this time so that the end of a
// countdown is an exact sum in milliseconds. A row is created empty, staged and then filled by
// setInformation, which bounds the time left, shows the price and starts the picture's download.
// The download is tied to the row's picture sprite, so the tests ask the download controller about
// that sprite. They hold back the server's answer to see what happens when the row leaves first.
constexpr std::int64_t kNow = 1731622400000;
// The longest countdown a row accepts, in milliseconds: 10000 days of 86400000 each, 864000000000
// in all.
constexpr double kTenThousandDays = 10000.0 * 86400000.0;

class StoreRowTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        engine::WallClock::setOverride([] { return kNow; });
    }
    void TearDown() override {
        // Removed before the base tear-down, so that it and later tests do not run on the fixed
        // time.
        engine::WallClock::clearOverride();
        DialogFixture::TearDown();
    }

    ItemInappPurchase* makeRow(const StructInappPurchaseGift& gift) {
        ItemInappPurchase* row = ItemInappPurchase::create();
        // An EXPECT with a return of null, because the ASSERT macros work only in functions
        // returning void. Callers assert on the result themselves.
        EXPECT_NE(row, nullptr);
        if (!row) return nullptr;
        stage(row);
        row->setInformation(gift);
        return row;
    }
    // An address on the fake server, so a download started from it shows up among its Avatar
    // requests.
    std::string pictureUrl(const std::string& id) const {
        return server->requestUrl("request_avatar&facebookId=" + id);
    }
};

TEST_F(StoreRowTest, TheCountdownEndsAfterTheTimeLeftBoundedToAFiniteSpanAboveZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double timeLeft;
        bool plate;
        double endsAfter;
        const char* text;
    };
    // Zero, negative, not-a-number and infinite times all mean no countdown: the plate is hidden
    // and the end is now. A huge but finite time is cut to the limit instead. 86401000 is one day
    // of 86400000 plus 1000, hence 1d 00:00:01.
    const Case cases[] = {
        {"none", 0, false, 0, "00:00:00"},
        {"negative", -5000, false, 0, "00:00:00"},
        {"not a number", std::nan(""), false, 0, "00:00:00"},
        {"infinite", inf, false, 0, "00:00:00"},
        {"minus infinite", -inf, false, 0, "00:00:00"},
        {"65 seconds", 65000, true, 65000, "00:01:05"},
        {"a day and a second", 86401000, true, 86401000, "1d 00:00:01"},
        {"beyond ten thousand days", 1e300, true, kTenThousandDays, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StructInappPurchaseGift gift;
        gift.productCode = "gold";
        gift.timeRemain = c.timeLeft;
        ItemInappPurchase* row = makeRow(gift);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getTimePlate()->isVisible(), c.plate);
        // Both terms are whole numbers well below two to the 53rd, so the sum is exact as a
        // double.
        EXPECT_DOUBLE_EQ(row->getEndTime(), static_cast<double>(kNow) + c.endsAfter);
        if (c.text) {
            EXPECT_EQ(row->getTimeLabel()->getString(), c.text);
        }
        // The row must keep the bounded time and not the one it was given: not-a-number reads back
        // as 0, and 1e300 as 864000000000.
        EXPECT_DOUBLE_EQ(row->getStructInappPurchaseGift().timeRemain, c.endsAfter);
        row->removeFromParent();
    }
}

TEST_F(StoreRowTest, AFilledRowShowsThePriceTextAsItCameAndTakesTapsOnlyOnceFilled) {
    ItemInappPurchase* row = ItemInappPurchase::create();
    ASSERT_NE(row, nullptr);
    stage(row);
    int clicks = 0;
    // Set before the row is filled, so the silent first tap is due to the empty row and not to a
    // missing callback.
    row->getBuyButton()->setOnTouchFunc([&] { ++clicks; });
    testsupport::tapNode(row->getBuyButton());
    EXPECT_EQ(clicks, 0) << "an empty row is not for sale";

    StructInappPurchaseGift gift;
    gift.productCode = "gold";
    // Used as a printf format, this text would be read as directives; it has to reach the label
    // unchanged.
    gift.price = "%s%n 1.99";
    row->setInformation(gift);
    EXPECT_EQ(row->getPriceLabel()->getString(), "%s%n 1.99");
    testsupport::tapNode(row->getBuyButton());
    EXPECT_EQ(clicks, 1);
}

TEST_F(StoreRowTest, OnlyAnHttpOrHttpsPictureIsFetchedAndLeavingTheSceneForgetsIt) {
    DownloadImageController* downloads = DownloadImageController::getInstance();
    struct Case {
        std::string url;
        bool fetched;
    };
    const Case cases[] = {{"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"ftp://127.0.0.1/a.png", false},
                          {"", false},
                          {pictureUrl("a"), true}};
    // Held before the first row is made, so that the one download that starts stays unanswered
    // until the row has left.
    server->setHold(fakeserver::RequestType::Avatar, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        StructInappPurchaseGift gift;
        gift.imageShow = c.url;
        ItemInappPurchase* row = makeRow(gift);
        ASSERT_NE(row, nullptr);
        // Held here: the row and its parts may go with the frame's autorelease pool.
        const engine::RefPtr<WSprite> picture(row->getPicture());
        // True while a download is registered for this sprite, so it tells at once whether the
        // address was accepted.
        EXPECT_EQ(downloads->isExit(picture.get()), c.fetched);
        EXPECT_EQ(picture->getimageNameNow(), "img_purchase_item_failed.png");
        if (!c.fetched) {
            row->removeFromParent();
            continue;
        }
        // Waits until the request has reached the server, so that the row leaves during the
        // download and not before it.
        ASSERT_TRUE(server->waitForHeld(fakeserver::RequestType::Avatar, 1));
        // The row leaves with its picture still on it, as a closed store's rows do.
        row->removeFromParent();
        EXPECT_FALSE(downloads->isExit(picture.get()));
        // The answer is let through only after the row has gone. The waits below give a late
        // picture time to land on the sprite if the row had not been forgotten.
        server->release(fakeserver::RequestType::Avatar);
        EXPECT_TRUE(pump([&] { return downloads->isIdle(); }));
        wait(0.5);
        EXPECT_EQ(picture->getimageNameNow(), "img_purchase_item_failed.png") << "the late picture reaches no one";
    }
    // The four refused addresses sent nothing, and the accepted one was asked for once.
    EXPECT_EQ(server->requests(fakeserver::RequestType::Avatar).size(), 1u);
}

}  // namespace
