// The high-score table: the best five, kept across a restart with enciphered names.
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/storage/SettingsStore.h"
#include "toolkit/WEncrypt.h"
#include "toolkit/WTop.h"

namespace {

class TopTableTest : public ::testing::Test {
protected:
    testsupport::ResourceFixture resources;
};

TEST_F(TopTableTest, KeepsTheBestFiveAndSurvivesARestart) {
    WTop* top = WTop::getInstance();
    top->load();
    EXPECT_EQ(top->getTopNumber(), 5);
    EXPECT_EQ(top->getNameByPosition(1), "");
    // bob and dan tie at 80, and the earlier entry stays ahead. fay's 5 is too low for the full
    // table, and gus's 60 then pushes out cid's 10.
    const std::pair<const char*, int> scores[] = {{"ann", 30}, {"bob", 80}, {"cid", 10}, {"dan", 80},
                                                   {"eve", 55}, {"fay", 5},  {"gus", 60}};
    for (const auto& [name, score] : scores) top->insertScore(name, score);

    const char* expected[] = {"bob", "dan", "gus", "eve", "ann"};
    auto check = [&] {
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(top->getTable().size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(top->getNameByPosition(i + 1), expected[i]) << i;
        EXPECT_EQ(top->getPositionByName("gus"), 3);
        EXPECT_EQ(top->getScoreByName("eve"), 55);
        // Positions count from 1, so 0 means the name is not in the table. An unknown name scores
        // 0, and a position outside 1 to 5 gives an empty name.
        EXPECT_EQ(top->getPositionByName("cid"), 0);
        EXPECT_EQ(top->getScoreByName("fay"), 0);
        EXPECT_EQ(top->getNameByPosition(6), "");
        EXPECT_EQ(top->getNameByPosition(0), "");
    };
    check();

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->reopen();
    // The same object still holds the old rows, so load() has to replace them and not append to
    // them.
    top->load();
    check();
    EXPECT_EQ(store->getInt(WEncrypt::Md5::md5("TOP_SCORE_1")), 80);
    EXPECT_EQ(store->getString(WEncrypt::Md5::md5("TOP_NAME_5")), "ann");
    // getString() deciphers on the way out, so only the raw value can show what is really stored.
    EXPECT_NE(store->rawValue(WEncrypt::Md5::md5("TOP_NAME_5")).value_or(""), "ann") << "names are enciphered";
    EXPECT_FALSE(store->has("TOP_NAME_1"));
}

}  // namespace
