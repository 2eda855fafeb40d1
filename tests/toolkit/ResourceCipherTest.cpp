/*
 * Checks how enciphered resources and settings are found, deciphered and rejected when damaged. A
 * resource test builds a fixture, writes plain or packed files under its search path, then reads
 * them by the name the game would use. The settings tests write through the store with the cipher
 * hooks installed, or removed to plant raw values, and compare what comes back. File system, store
 * and cipher are process-wide singletons, so the fixture must be alive before a test touches them
 * and stay alive until its last read.
 */
#include "ResourceFixture.h"

#include "engine/base/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "toolkit/WFile.h"
#include "toolkit/WXmlReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using testsupport::pack;
using testsupport::ResourceFixture;
using Table = std::map<std::string, std::string>;

// A row is a key and a value, each closed by a bar. The leading "v1|" has no value and yields no
// entry.
const std::string kStrings = "v1|\ntxt_ok|OK|\ntxt_title|Level %d|\n";
const Table kStringsTable = {{"", ""}, {" ", ""}, {"txt_ok", "OK"}, {"txt_title", "Level %d"}};
// What the reader holds when nothing could be read: the empty and the one-space key are present
// even then, so a failed load is not an empty map.
const Table kBlankTable = {{"", ""}, {" ", ""}};

// The reader is a singleton that keeps its entries, so it is cleared first. Otherwise a failed
// load could pass on rows left by an earlier case.
Table readTable(const std::string& path) {
    WXmlReader::getInstance()->clearForTesting();
    WXmlReader::getInstance()->preload(path);
    return WXmlReader::getInstance()->table();
}

// Both the text-table reader (handed the resolved path, as the splash does) and WFile read
// every shipping form of "strings.data" alike, wherever the resource root lives.
class PackLookup : public ::testing::TestWithParam<std::string> {};

TEST_P(PackLookup, StringsDataInEveryShippingForm) {
    // The alternative pack name is the MD5 of the requested name, in hex, plus ".pack".
    const std::string md5Pack = engine::crypto::md5Hex("strings.data") + ".pack";
    const struct Row {
        const char* what;
        // Takes the fixture as an argument because the files must be written after the row's
        // scratch root has been set up.
        std::function<void(ResourceFixture&)> make;
        std::string name;  // as the game asks for it; "" means the writable file below
        std::string content;
        Table table;
    } rows[] = {
        {"plain only", [](ResourceFixture& f) { f.resource("strings.data", kStrings); }, "strings.data", kStrings,
         kStringsTable},
        {"'.pack' only", [](ResourceFixture& f) { f.packed("strings.data.pack", kStrings); }, "strings.data",
         kStrings, kStringsTable},
        {"MD5-named pack only", [&](ResourceFixture& f) { f.packed(md5Pack, kStrings); }, "strings.data", kStrings,
         kStringsTable},
        {"both packs: '.pack' wins",
         [&](ResourceFixture& f) {
             f.packed("strings.data.pack", kStrings);
             // The content differs from the other pack on purpose: if this one were picked, the
             // text "other" would show it.
             f.packed(md5Pack, "x|txt_ok|other|");
         },
         "strings.data", kStrings, kStringsTable},
        {"nothing", [](ResourceFixture&) {}, "strings.data", "", kBlankTable},
        {"missing name ending in '.pack' is not searched further",
         [](ResourceFixture& f) {
             // Both names are what a further search would try if it added ".pack" to the request
             // once more or hashed it. The expected result is empty, so neither may be opened.
             f.packed("strings.data.pack.pack", kStrings);
             f.packed(engine::crypto::md5Hex("strings.data.pack") + ".pack", kStrings);
         },
         "strings.data.pack", "", kBlankTable},
        {"damaged pack", [](ResourceFixture& f) { f.resource("strings.data.pack", pack(kStrings).substr(4)); },
         "strings.data", "", kBlankTable},
        {"plain '.ttf' file", [](ResourceFixture& f) { f.resource("font.ttf", pack("glyphs")); }, "font.ttf",
         pack("glyphs"), Table{{"", ""}, {" ", ""}}},
        {"name with '.pack' inside is still looked up as a pack",
         [](ResourceFixture& f) { f.packed("my.package.txt.pack", kStrings); }, "my.package.txt", kStrings,
         kStringsTable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new fixture per row gives a new root and resets the file system when it goes out of
        // scope, so files from one row can't satisfy the next.
        ResourceFixture fixture(GetParam());
        row.make(fixture);
        engine::FileSystem* fs = engine::FileSystem::getInstance();
        // Must follow the fixture, whose constructor resets the file system. Several rows ask for
        // files that don't exist, and their notices would be noise.
        fs->setMissingFileNotices(false);
        // Three routes must agree: WFile by name, the table reader by resolved path, and the file
        // system by name. A missing file resolves to an empty path, and the reader must cope with
        // that too.
        EXPECT_EQ(WFile::getContentFile(row.name), row.content);
        EXPECT_EQ(readTable(fs->fullPathFor(row.name)), row.table);
        EXPECT_EQ(fs->readString(row.name), row.content);
    }
}

TEST_P(PackLookup, WritableFilesAreReadAsStoredEvenWhenNamedLikePacks) {
    ResourceFixture fixture(GetParam());
    // Enciphered bytes are used so that a wrong attempt to decipher them would succeed and change
    // the result, not just fail quietly.
    const std::string bytes = pack("picture bytes");
    const std::string path = engine::FileSystem::getInstance()->writablePath() + "avatar.pack";
    ASSERT_TRUE(engine::FileSystem::getInstance()->writeString(path, bytes));
    EXPECT_EQ(WFile::getContentFile(path), bytes);
    // Here the folder carries the ".pack" ending and the file doesn't, which catches a test made
    // on the whole path instead of the file name.
    const std::string inFolder = engine::FileSystem::getInstance()->writablePath() + "d.pack/img.png";
    engine::FileSystem::getInstance()->createDirectory("d.pack");
    ASSERT_TRUE(engine::FileSystem::getInstance()->writeString(inFolder, bytes));
    EXPECT_EQ(WFile::getContentFile(inFolder), bytes);
}

// The second root has ".pack" in its own folder name, so the cases run again with that text in the
// resolved paths.
INSTANTIATE_TEST_SUITE_P(Roots, PackLookup, ::testing::Values("", "game.pack/"),
                         [](const auto& row) { return row.index == 0 ? "PlainRoot" : "RootNamedLikeAPack"; });

TEST(ResourceCipher, ResolutionFindsPacksUnderThePlainNameAndFolderNamesCount) {
    ResourceFixture fixture;
    const std::string md5Pack = engine::crypto::md5Hex("ske/animal_cat.json") + ".pack";
    const std::string where = fixture.packed(md5Pack, "{}");
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    // Resolving the plain name returns the location of the pack itself, and a read through the
    // same name returns the deciphered text.
    EXPECT_EQ(fs->fullPathFor("ske/animal_cat.json"), where);
    EXPECT_EQ(fs->readString("ske/animal_cat.json"), "{}");
    EXPECT_TRUE(fs->exists("ske/animal_cat.json"));
    EXPECT_EQ(fs->fullPathFor("animal_cat.json"), "") << "the MD5 is of the name with its folders";
}

TEST(ResourceCipher, DecrytionReportsFailures) {
    ResourceFixture fixture;
    fixture.resource("good.png.pack", pack("PNG"));
    fixture.resource("bad.png.pack", "short");
    ResourceCipher* cipher = ResourceCipher::getInstance();
    engine::Data out;
    EXPECT_TRUE(cipher->decrytion("good.png", out));
    EXPECT_EQ(out.asString(), "PNG");
    // The same buffer still holds "PNG" from the call before, so the null check proves that a
    // failed call clears its output and doesn't leave old data behind.
    EXPECT_FALSE(cipher->decrytion("bad.png", out));
    EXPECT_TRUE(out.isNull());
    std::string text = "stale";
    // The text overload follows the same rule: a missing file returns false and wipes "stale".
    EXPECT_FALSE(cipher->decrytion("absent.png", text));
    EXPECT_EQ(text, "");
}

TEST(ResourceCipher, KeyIsCopiedFromATemporary) {
    ResourceFixture fixture;
    {
        std::string temporary = testsupport::resourceKey();
        engine::FileSystem::getInstance()->setKeyResources(temporary.c_str());
        // Overwrites the characters behind the pointer just passed, before the string is
        // destroyed. If the pointer had been kept instead of the text, the reads below would use a
        // wrong key.
        temporary.assign(temporary.size(), '#');
    }
    fixture.packed("later.txt.pack", "still readable");
    EXPECT_EQ(WFile::getContentFile("later.txt"), "still readable");
    // The settings cipher depends on the same key, so a round trip through the store checks it
    // there as well.
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    ASSERT_TRUE(store->setString("k", "0|0|0"));
    EXPECT_EQ(store->getString("k", ""), "0|0|0");
}

TEST(StoredStrings, StoredFormIsBase64OfTheEncipheredText) {
    ResourceFixture fixture;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    ASSERT_TRUE(store->setString("friends", "0|0|0"));
    // An empty string skips the cipher and is stored as empty. It must read back as empty and not
    // as the default, which is kept for keys that were never set.
    ASSERT_TRUE(store->setString("empty", ""));
    const std::string raw = store->rawValue("friends").value_or("");
    EXPECT_NE(raw, "0|0|0");
    EXPECT_TRUE(engine::crypto::isBase64Text(raw)) << raw;
    EXPECT_EQ(engine::crypto::base64Encode(pack("0|0|0")), raw);
    EXPECT_EQ(store->rawValue("empty"), "");
    // Reopening makes the following reads come from the database, not from values still held in
    // memory.
    store->reopen();
    EXPECT_EQ(store->getString("friends", "UNKNOW"), "0|0|0");
    EXPECT_EQ(store->getString("empty", "UNKNOW"), "");
    EXPECT_EQ(store->getString("never", "UNKNOW"), "UNKNOW");
}

TEST(StoredStrings, DamagedValuesReadAsTheDefaultAndLogOnce) {
    ResourceFixture fixture;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Without the hooks setString stores its text untouched. They are installed again before the
    // reads, so that deciphering meets the planted values.
    store->setStringCipher(nullptr, nullptr);  // write raw texts as an editor of the file would
    ASSERT_TRUE(store->setString("garbage", "not base64 at all!"));
    // Passes the Base64 check but fails to decipher, so it reaches a later failure than the value
    // above.
    ASSERT_TRUE(store->setString("b64-garbage", "AAAAAAAAAAA="));
    // Raw enciphered bytes (not Base64) are still deciphered as they are.
    ASSERT_TRUE(store->setString("raw-bytes", pack("level 7")));
    ResourceCipher::installHooks();

    engine::testing::LogCapture capture;
    EXPECT_EQ(store->getString("garbage", "UNKNOW"), "UNKNOW");
    EXPECT_EQ(store->getString("garbage", "UNKNOW"), "UNKNOW");
    EXPECT_EQ(store->getString("b64-garbage", "dflt"), "dflt");
    // Three failed reads give two lines: one per damaged key, with the repeated read of "garbage"
    // staying silent.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(store->getString("raw-bytes", ""), "level 7");
}

TEST(StoredStrings, CipherFacesRoundTripAndRejectDamage) {
    ResourceFixture fixture;
    ResourceCipher* cipher = ResourceCipher::getInstance();
    const struct {
        std::string stored;
        bool ok;
        std::string plain;
    } cases[] = {
        {engine::crypto::base64Encode(pack("0|0|0")), true, "0|0|0"},
        {"", true, ""},
        {"LKDfMiRa/RvLrFVl", false, ""},  // enciphered under another key
        {"abc", false, ""},              // too short once decoded
        {"====", false, ""},
    };
    for (const auto& c : cases) {
        // The call rewrites its argument in place, so a copy is passed. After a rejection the
        // value is empty, whatever it held before.
        std::string value = c.stored;
        EXPECT_EQ(cipher->de_userdefault(value), c.ok) << c.stored;
        EXPECT_EQ(value, c.plain) << c.stored;
    }
    // The explicit length of 10 is needed because the text has a zero byte after "nul". Without it
    // the string would end after 3 characters and the case would test nothing.
    std::string value = std::string("nul\0inside", 10);
    ASSERT_TRUE(cipher->en_userdefault(value));
    ASSERT_TRUE(cipher->de_userdefault(value));
    EXPECT_EQ(value, std::string("nul\0inside", 10));
}

TEST(ResourceCipher, UncalledFacesReadAsStoredAndLeaveBuffersAlone) {
    ResourceFixture resources;
    ResourceCipher* cipher = ResourceCipher::getInstance();
    // The extension comes back without its dot, and a name that has no dot gives an empty string.
    EXPECT_EQ(cipher->getExtenstion("music.mp3"), "mp3");
    EXPECT_EQ(cipher->getExtenstion("noext"), "");

    resources.resource("img/pic.txt", "plain bytes");
    resources.packed("secret.txt.pack", "hidden");
    std::string text;
    EXPECT_TRUE(cipher->encrytion("img/pic.txt", text));
    EXPECT_EQ(text, "plain bytes");
    engine::Data data;
    EXPECT_TRUE(cipher->encrytion("secret.txt.pack", data));
    EXPECT_EQ(data.asString(), testsupport::pack("hidden")) << "returned as stored, not deciphered";
    // A missing file still returns true with empty text, so the result of this call can't be used
    // to tell whether the file exists.
    EXPECT_TRUE(cipher->encrytion("missing.txt", text));
    EXPECT_EQ(text, "");
    // The buffer overloads report success but change nothing, unlike the string overloads, which
    // do encipher and decipher.
    engine::Data buffer(std::string("abc"));
    EXPECT_TRUE(cipher->en_userdefault(buffer));
    EXPECT_TRUE(cipher->de_userdefault(buffer));
    EXPECT_EQ(buffer.asString(), "abc");
}

}  // namespace
