// The banned-word list: read, but every text let through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceFixture.h"
#include "toolkit/WBlacklistWord.h"

namespace {

class BlacklistTest : public ::testing::Test {
protected:
    testsupport::ResourceFixture resources;
};

TEST_F(BlacklistTest, ReadsTheListButLetsEveryTextThrough) {
    WBlacklistWord* list = WBlacklistWord::getInstance();
    // The text mixes a CRLF ending, a blank line and a last line with no newline, so getWords must
    // drop the carriage return and the empty entry while keeping the two-byte UTF-8 letter whole.
    resources.resource("banned.txt", "damn\r\n\ncrap\nh\xC3\xA9las");
    ASSERT_TRUE(list->preload("banned.txt"));
    EXPECT_EQ(list->getWords(), (std::vector<std::string>{"damn", "crap", "h\xC3\xA9las"}));
    EXPECT_FALSE(list->isBlacklist("damn"));
    EXPECT_EQ(list->bannedWordInBlacklist("oh damn it"), "oh damn it");
    // A failed preload must also clear the words of the earlier file.
    EXPECT_FALSE(list->preload("missing.txt"));
    EXPECT_TRUE(list->getWords().empty());
    EXPECT_EQ(list->bannedWordInBlacklist("crap"), "crap");
}

}  // namespace
