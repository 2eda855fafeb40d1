// The received pokes opened through the top bar: the list built newest first from the state,
// the pokes the notification layer hands on while the box exists sliding in from the top, and
// every listed row on a slot of its own however the list grows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/BoxPokeList.h"
#include "dialogs/ItemPokeFriend.h"
#include "engine/ui/ScrollView.h"
#include "scenes/TopLayer.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/ui/NodeTouches.h"
#include "tools/fake-server/ServerTypes.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;

class PokeListBoxTest : public TopBarFixture {
protected:
    static StructPokeMyServer poke(const std::string& id) { return {id, "Name " + id, "time " + id}; }
    // The state holds these pokes, oldest first; the box is shown and built from them.
    BoxPokeList* open(const std::vector<std::string>& ids) {
        // A reference to the state's own list, so clearing and filling it here is what the showing
        // reads.
        std::vector<StructPokeMyServer>& received = db()->getPokesReceived();
        received.clear();
        for (const std::string& id : ids) received.push_back(poke(id));
        showBox(&TopLayer::setVisiblePokeList);
        return top_->boxPokeList;
    }
    // Returns the poke ids, not the display names, from the top row down.
    static std::vector<std::string> names(const BoxPokeList* box) {
        std::vector<std::string> out;
        for (const ItemPokeFriend* row : box->rows()) out.push_back(row->getPoke().id);
        return out;
    }
    static float innerHeight(const BoxPokeList* box) { return box->getScrollView()->getInnerContainerSize().height; }
    static float slotY(const BoxPokeList* box, std::size_t k) {
        // Slots are 180 high with the row in the middle. In a list 950 high row 0 stands at 950 -
        // 180 + 90 = 860 and row 1 at 680.
        return innerHeight(box) - 180.0f * static_cast<float>(k + 1) + 90.0f;
    }
    // Every row on the slot of its place in the list, none sharing one.
    static void expectRowsOnTheirSlots(const BoxPokeList* box) {
        std::set<int> slots;
        const auto rows = box->rows();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_NEAR(rows[k]->getPositionY(), slotY(box, k), 0.01) << "row " << k;
            EXPECT_FLOAT_EQ(rows[k]->getPositionX(), 450);
            // Cutting to whole numbers is harmless, as neighbouring slots are 180 apart; only rows
            // on the same spot fall together and make the set smaller than the list.
            slots.insert(static_cast<int>(rows[k]->getPositionY()));
        }
        EXPECT_EQ(slots.size(), rows.size()) << "no two rows overlap";
    }
};

TEST_F(PokeListBoxTest, AShowingListsTheStatesPokesNewestFirstInTheirReceivedForm) {
    BoxPokeList* box = open({"a", "b", "c"});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(names(box), (std::vector<std::string>{"c", "b", "a"}));
    // Three rows need only 540, so the minimum height of 950 holds.
    EXPECT_FLOAT_EQ(innerHeight(box), 950);
    expectRowsOnTheirSlots(box);
    const ItemPokeFriend* row = box->rows().front();
    EXPECT_EQ(row->getNameLabel()->getString(), "Name c");
    EXPECT_EQ(row->getTimeLabel()->getString(), "time c");
    EXPECT_FALSE(row->getCheckBox()->isVisible());
    EXPECT_FLOAT_EQ(row->getAvatar()->getPositionX(), 140);

    // Each showing rebuilds the list from the state.
    top_->setVisiblePokeList(false, false);
    wait(kSlide);
    // The state now holds only "d"; rows left from the first showing would appear in the names.
    box = open({"d"});
    EXPECT_EQ(names(box), (std::vector<std::string>{"d"}));
}

TEST_F(PokeListBoxTest, ADragThatStartsOnARowScrollsTheList) {
    // Eight rows take 1440, more than the 950 in view, so the list has somewhere to scroll.
    BoxPokeList* box = open({"a", "b", "c", "d", "e", "f", "g", "h"});
    ASSERT_EQ(box->rows().size(), 8u);
    const float before = box->getScrollView()->getInnerContainerPosition().y;
    testsupport::dragNode(box->rows()[1]->getCheckBox(), Vec2(0, 150));
    wait(0.5);
    EXPECT_GT(box->getScrollView()->getInnerContainerPosition().y, before + 80);
}

TEST_F(PokeListBoxTest, NewPokesSlideInFromTheTopNewestFirstAndTheListedOnesMakeRoom) {
    struct Case {
        const char* name;
        std::vector<std::string> listed;
        std::vector<std::string> arriving;  // oldest first, as the server sends them
        std::vector<double> reachedAfter;   // per new row, newest first
        float heightAfter;
    };
    // Each new row arrives 0.1 after the one below it, so of three the newest, at the top, comes
    // last at 0.3. Six rows need 6 * 180 = 1080, while the smaller lists stay at the minimum of
    // 950.
    const Case cases[] = {
        {"two listed, one new", {"a", "b"}, {"n"}, {0.1}, 950},
        {"three new at once", {}, {"n1", "n2", "n3"}, {0.3, 0.2, 0.1}, 950},
        {"five listed, one new", {"a", "b", "c", "d", "e"}, {"n"}, {0.1}, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxPokeList* box = open(c.listed);
        ASSERT_NE(box, nullptr);
        std::vector<StructPokeMyServer> arriving;
        for (const std::string& id : c.arriving) arriving.push_back(poke(id));
        // Only the new pokes are handed over. The height and the order are checked before any
        // frame runs, so both must be right at once, while the rows are still moving.
        box->changeContent(arriving);
        EXPECT_FLOAT_EQ(innerHeight(box), c.heightAfter);
        std::vector<std::string> expected(c.arriving.rbegin(), c.arriving.rend());
        for (auto it = c.listed.rbegin(); it != c.listed.rend(); ++it) expected.push_back(*it);
        EXPECT_EQ(names(box), expected);

        double elapsed = 0;
        // Counts down because the lowest new row arrives first and the clock only runs forward.
        // The test in the condition is made before the decrement, so the unsigned index stops
        // after 0.
        for (std::size_t j = c.reachedAfter.size(); j-- > 0;) {
            // Looks 0.04 before the arrival and two frames after it. For three rows the first look
            // is at 0.06 and the next before-look at 0.16, with the time already spent taken off
            // each wait.
            const double before = c.reachedAfter[j] - 0.04;
            wait(before - elapsed);
            EXPECT_GT(box->rows()[j]->getPositionY(), slotY(box, j) + 1) << "new row " << j << " still on its way";
            wait(0.04 + 2 * testsupport::kFrameTime);
            elapsed = c.reachedAfter[j] + 2 * testsupport::kFrameTime;
            EXPECT_NEAR(box->rows()[j]->getPositionY(), slotY(box, j), 0.01) << "new row " << j << " arrived";
        }
        expectRowsOnTheirSlots(box);
        top_->setVisiblePokeList(false, false);
        wait(kSlide);
    }
}

TEST_F(PokeListBoxTest, APokeAfterTheStatesListWasEmptiedStillGetsASlotAboveTheListedRows) {
    BoxPokeList* box = open({"a", "b", "c", "d", "e", "f"});
    ASSERT_EQ(box->rows().size(), 6u);
    // The state now holds one poke while the box lists six rows. A slot worked out from the
    // state's count would land on a listed row, so the height must come to seven slots, 1260.
    db()->getPokesReceived().clear();
    db()->getPokesReceived().push_back(poke("n"));
    box->changeContent({poke("n")});
    wait(0.2);
    EXPECT_FLOAT_EQ(innerHeight(box), 7 * 180);
    EXPECT_EQ(names(box).front(), "n");
    expectRowsOnTheirSlots(box);
}

TEST_F(PokeListBoxTest, PokesTheServerDeliversReachTheListShownOrHidden) {
    loginAs("me");
    BoxPokeList* box = open({});
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->rows().empty());
    // "s1" is added first, so "s2" is the newer one and must end up on top.
    for (const char* id : {"s1", "s2"}) server->addPoke({0, "me", id, std::string("Sender ") + id, "now", {}});
    RequestController::getInstance()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    // Two new rows need 0.2 to arrive, so 0.3 is enough for both.
    wait(0.3);
    EXPECT_EQ(names(box), (std::vector<std::string>{"s2", "s1"}));
    EXPECT_EQ(box->rows().front()->getNameLabel()->getString(), "Sender s2");
    expectRowsOnTheirSlots(box);

    top_->setVisiblePokeList(false, false);
    wait(kSlide);
    server->addPoke({0, "me", "s3", "Sender s3", "now", {}});
    RequestController::getInstance()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    wait(0.3);
    // Read without showing the box again, so "s3" came through the delivery and not from a rebuild
    // of the list.
    EXPECT_EQ(names(box), (std::vector<std::string>{"s3", "s2", "s1"})) << "a hidden box takes them too";
}

}  // namespace
