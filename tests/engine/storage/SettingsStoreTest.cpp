/*
 * Exercises the settings store against real SQLite files in a scratch folder. Values are written
 * through typed setters, the database is reopened to force a read from disk, and the getters must
 * return the same value, or the caller's default when the stored text does not fit the type.
 * Further tests cover the string cipher, damaged or unopenable database files, and a child process
 * killed while writing. The store is a single shared instance, so each test resets it before
 * choosing its own path and again at the end.
 */
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tools/testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using engine::SettingsStore;
using testsupport::ScratchFolder;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = SettingsStore::getInstance();
        store->resetForTesting();
        // Only names the file. It is opened on first use, which is why tests can still put a
        // damaged file or a folder at this path before their first get or set.
        store->setDatabasePath(folder / "settings.sqlite");
    }
    void TearDown() override { store->resetForTesting(); }

    ScratchFolder folder{"settings"};
    SettingsStore* store = nullptr;
};

// Compares doubles by representation, because == treats -0.0 and 0.0 as equal and would miss a
// lost sign.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(SettingsStoreTest, DoublesRoundTripBitForBitAcrossARestart) {
    // Values that a text form with too few digits, or a detour through float, would change: many
    // significant digits, both ends of the normal range and a negative zero.
    const double values[] = {1.7e12 + 0.123, 1734567890123.0, DBL_MAX, DBL_MIN, -0.0, 1e-300, 0.1, -123.456};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(store->setDouble("d" + std::to_string(i), values[i]));
    }
    // Drops the open connection, so the reads below come from the file and not from memory.
    store->reopen();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // The default 42.0 is not among the values, so a lost entry cannot pass for a stored one.
        EXPECT_EQ(bitsOf(store->getDouble("d" + std::to_string(i), 42.0)), bitsOf(values[i])) << values[i];
    }
}

TEST_F(SettingsStoreTest, TypedValuesRoundTripAndKeepTheirStoredForm) {
    ASSERT_TRUE(store->setInt("i-min", INT_MIN));
    ASSERT_TRUE(store->setInt("i-max", INT_MAX));
    ASSERT_TRUE(store->setFloat("f", 0.1f));
    // Below the smallest normal float, so it survives only if the conversion in both directions
    // handles subnormal numbers.
    ASSERT_TRUE(store->setFloat("f-small", FLT_MIN / 4));
    ASSERT_TRUE(store->setBool("b-true", true));
    ASSERT_TRUE(store->setBool("b-false", false));
    store->reopen();
    EXPECT_EQ(store->getInt("i-min", 7), INT_MIN);
    EXPECT_EQ(store->getInt("i-max", 7), INT_MAX);
    EXPECT_EQ(store->getFloat("f", 7.0f), 0.1f);
    EXPECT_EQ(store->getFloat("f-small", 7.0f), FLT_MIN / 4);
    EXPECT_TRUE(store->getBool("b-true", false));
    EXPECT_FALSE(store->getBool("b-false", true));
    // The stored text is part of the contract: booleans are words and integers plain decimals, so
    // a change of format would misread existing settings.
    EXPECT_EQ(store->rawValue("b-true"), "true");
    EXPECT_EQ(store->rawValue("i-min"), "-2147483648");
}

TEST_F(SettingsStoreTest, AbsentAndMistypedValuesGiveTheDefault) {
    // Each row gives one stored text and what the three getters make of it. "2147483648" is one
    // above INT_MAX, so getInt falls back to 7 while getDouble still reads it; "12abc" and " 12"
    // are refused because the whole text must be a number.
    const struct {
        std::string stored;
        int asInt;
        bool asBool;
        double asDouble;
    } cases[] = {
        // Defaults below: int 7, bool true, double 2.5.
        {"12", 12, true, 12.0},
        {"0", 0, false, 0.0},
        {"1", 1, true, 1.0},
        {"false", 7, false, 2.5},
        {"2147483648", 7, true, 2147483648.0},  // beyond int
        {"-2147483649", 7, true, -2147483649.0},
        {"1.5", 7, true, 1.5},
        {"12abc", 7, true, 2.5},
        {" 12", 7, true, 2.5},
        {"", 7, true, 2.5},
        {"1e999", 7, true, 2.5},  // beyond double
        {"yes", 7, true, 2.5},
    };
    for (const auto& c : cases) {
        // The same key is overwritten in each round, so a getter that kept an earlier value would
        // fail on the next row.
        ASSERT_TRUE(store->setString("k", c.stored));
        EXPECT_EQ(store->getInt("k", 7), c.asInt) << c.stored;
        EXPECT_EQ(store->getBool("k", true), c.asBool) << c.stored;
        EXPECT_EQ(store->getDouble("k", 2.5), c.asDouble) << c.stored;
    }
    EXPECT_EQ(store->getInt("absent", -1), -1);
    EXPECT_EQ(store->getString("absent", "UNKNOW"), "UNKNOW");
    EXPECT_FALSE(store->has("absent"));
}

TEST_F(SettingsStoreTest, KeysAreDataNotSql) {
    const std::string tricky = "x'); DROP TABLE settings; --";
    ASSERT_TRUE(store->setString("plain", "kept"));
    ASSERT_TRUE(store->setString(tricky, "v"));
    ASSERT_TRUE(store->setString("ключ \"quoted\"", "ü"));
    EXPECT_EQ(store->getString(tricky), "v");
    EXPECT_EQ(store->getString("ключ \"quoted\""), "ü");
    // The table and its other entries must have outlived the key that contains SQL text.
    EXPECT_EQ(store->getString("plain"), "kept");
    EXPECT_TRUE(store->remove(tricky));
    // The result tells whether an entry was there, so the second removal of the same key gives
    // false.
    EXPECT_FALSE(store->remove(tricky));
    EXPECT_FALSE(store->has(tricky));
    EXPECT_TRUE(store->has("plain"));
}

// A stand-in cipher: "enc:" followed by the reversed text; anything else does not decipher.
void installTestCipher(SettingsStore* store) {
    store->setStringCipher(
        [](const std::string& plain) { return plain.empty() ? plain : "enc:" + std::string(plain.rbegin(), plain.rend()); },
        [](const std::string& stored) -> std::optional<std::string> {
            if (stored.rfind("enc:", 0) != 0) return std::nullopt;
            // Reversing the whole text puts the prefix at the end, where the - 4 cuts it off:
            // "enc:cba" reversed is "abc:cne", which leaves "abc".
            return std::string(stored.rbegin(), stored.rend() - 4);
        });
}

TEST_F(SettingsStoreTest, StringsPassThroughTheCipher) {
    ASSERT_TRUE(store->setString("as-default", "UNKNOW"));  // stored before any cipher exists
    // Written without a cipher and lacking the "enc:" prefix, so deciphering it later must fail.
    ASSERT_TRUE(store->setString("damaged", "garbage"));
    installTestCipher(store);
    ASSERT_TRUE(store->setString("friends", "0|0|0"));
    ASSERT_TRUE(store->setString("empty", ""));

    // The text reads the same in both directions, so only the prefix shows that the cipher was
    // applied.
    EXPECT_EQ(store->rawValue("friends"), "enc:0|0|0");
    EXPECT_EQ(store->rawValue("empty"), "");
    const struct {
        std::string key, defaultValue, expected;
    } cases[] = {
        {"friends", "", "0|0|0"},
        {"empty", "UNKNOW", ""},              // stored "" comes back as ""
        {"as-default", "UNKNOW", "UNKNOW"},   // equal to the default: not deciphered
        {"absent", "UNKNOW", "UNKNOW"},
        {"damaged", "fallback", "fallback"},  // does not decipher: the caller's default
    };
    engine::testing::LogCapture capture;
    for (const auto& c : cases) {
        EXPECT_EQ(store->getString(c.key, c.defaultValue), c.expected) << c.key;
    }
    EXPECT_EQ(store->getString("damaged", "again"), "again");
    // "damaged" was read twice, in the table and once more with another default, yet only the
    // first failure is logged.
    EXPECT_EQ(capture.lines().size(), 1u) << "one line per damaged key";
    // getInt sees the stored "enc:0|0|0", which is not a number, and gives the default.
    EXPECT_EQ(store->getInt("friends", 5), 5) << "numbers never pass through the cipher";
}

TEST_F(SettingsStoreTest, GarbageDatabaseIsMovedAsideAndAFreshOneStarts) {
    const std::string path = folder / "settings.sqlite";
    folder.write("settings.sqlite", std::string(4096, 'G'));
    engine::testing::LogCapture capture;
    // The first access opens the file, finds that it is not a database, moves it aside and already
    // works on a fresh one.
    EXPECT_EQ(store->getInt("any", 3), 3);
    EXPECT_EQ(capture.lines().size(), 1u);
    ASSERT_TRUE(store->setInt("any", 4));
    store->reopen();
    EXPECT_EQ(store->getInt("any", 3), 4);
    // The old content is kept byte for byte under the added ".corrupt" suffix, so nothing the user
    // had is destroyed.
    EXPECT_EQ(ScratchFolder::read(path + ".corrupt"), std::string(4096, 'G'));
}

TEST_F(SettingsStoreTest, DamagedPagesAreMovedAsideToo) {
    const std::string path = folder / "settings.sqlite";
    // 400 values of 100 bytes are at least 40,000 bytes, enough to spread over well more than
    // three blocks of 4096.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(store->setString("key" + std::to_string(i), std::string(100, 'v')));
    }
    store->resetForTesting();  // closes and folds the write-ahead log into the file
    std::string bytes = ScratchFolder::read(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites the second and third blocks and leaves the first, with the SQLite header, intact.
    // The file therefore still looks like a database, and the damage shows only when its content
    // is read.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) {
        bytes[i] = static_cast<char>(0xA5);
    }
    folder.write("settings.sqlite", bytes);
    // The reset above also ended the use of the earlier path, so it is set again before the next
    // access.
    store->setDatabasePath(path);
    engine::testing::LogCapture capture;
    EXPECT_EQ(store->getString("key1", "gone"), "gone");
    // The copy must equal the damaged bytes exactly: it is the file as found, not a partly
    // repaired one.
    EXPECT_EQ(ScratchFolder::read(path + ".corrupt"), bytes);
    EXPECT_TRUE(store->setInt("fresh", 1));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndLoggedOnce) {
    ::mkdir((folder / "settings.sqlite").c_str(), 0755);  // in the way, but not a damaged database
    engine::testing::LogCapture capture;
    EXPECT_EQ(store->getInt("k", 9), 9);
    // The setter reports the failure to its caller, while getters simply give their default.
    EXPECT_FALSE(store->setInt("k", 1));
    EXPECT_EQ(store->getInt("k", 9), 9);
    // Three calls fail here but leave two lines: the open is reported once rather than on every
    // access.
    EXPECT_EQ(capture.lines().size(), 2u) << "one line for the open, one for the failed set";
    struct stat info;
    // A non-zero result from stat means that no ".corrupt" entry exists. Being unable to open a
    // path is no proof of damage, so the store must not rename it.
    EXPECT_NE(::stat((folder / "settings.sqlite.corrupt").c_str(), &info), 0) << "nothing moved aside";
}

TEST_F(SettingsStoreTest, UnwritableFolderMakesSettersFail) {
    // The parent folder does not exist and is not created, so the database file cannot be either.
    store->setDatabasePath(folder / "no-such-folder/settings.sqlite");
    engine::testing::LogCapture capture;
    EXPECT_FALSE(store->setInt("k", 1));
    EXPECT_EQ(store->getInt("k", 9), 9);
    EXPECT_FALSE(capture.lines().empty());
}

// Every write whose setter returned must survive the process being killed right after.
TEST_F(SettingsStoreTest, AcknowledgedWritesSurviveAKill) {
    const std::string path = folder / "settings.sqlite";
    // Closes the database before fork, because a SQLite connection must not be carried into a
    // child process.
    store->resetForTesting();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // The child works on its own copy of the instance and leaves only through _exit, so it
        // never runs the parent's test clean-up, which would delete the scratch folder.
        SettingsStore* own = SettingsStore::getInstance();
        own->setDatabasePath(path);
        for (int i = 0; i < 1000000; ++i) {
            if (!own->setInt("k" + std::to_string(i), i * 3)) {
                ::_exit(2);
            }
            // The number is sent only after setInt has returned true, so every number the parent
            // reads stands for an acknowledged write.
            if (::write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                ::_exit(3);
            }
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int last = -1;
    for (int acks = 0; acks < 300; ++acks) {
        int value;
        // The parent has closed its writing end, so a child that stops early makes read return 0
        // and fails this check instead of blocking forever.
        ASSERT_EQ(::read(pipeFds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        last = value;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Confirms that the child died by the signal; one that had left through _exit would mean that
    // a write failed or the loop ran out before the kill.
    EXPECT_TRUE(WIFSIGNALED(status));

    store->setDatabasePath(path);
    // After 300 acknowledgements last is 299, so keys k0 to k299 must hold 0 to 897. The child may
    // have written more before it died, and those entries are not checked because nothing promised
    // them.
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store->getInt("k" + std::to_string(i), -1), i * 3) << "acknowledged write " << i << " lost";
    }
}

}  // namespace
