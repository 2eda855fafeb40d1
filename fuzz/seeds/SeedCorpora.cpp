// Writes the seed corpus of every fuzz target from the demo data set of the build:
//   fuzz-seeds --demo DIR --packed DIR --targets FILE --out DIR
// FILE lists "name max_len" per target; each target gets OUT/<name>/ with seeds no longer than
// its bound. Request and reply seeds come from the game's own request builders answered by the
// fake server's state, so they have the exact form of the wire.
#include "engine/crypto/Base64.h"
#include "fuzz/seeds/JpegSeeds.h"
#include "state/ServerProtocol.h"
#include "toolkit/ResourceCipher.h"
#include "tools/fake-server/QueryString.h"
#include "tools/fake-server/ServerState.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Enough seeds for each reader's paths; the fuzzer finds the rest.
constexpr size_t kMaxSeedsPerTarget = 48;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Corpus {
public:
    Corpus(fs::path folder, size_t maxLen) : folder_(std::move(folder)), maxLen_(maxLen) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void add(const std::string& label, const std::string& bytes) {
        if (bytes.empty() || bytes.size() > maxLen_ || count_ >= kMaxSeedsPerTarget) return;
        std::ofstream(folder_ / (std::to_string(count_++) + "-" + label), std::ios::binary) << bytes;
    }
    size_t count() const { return count_; }

private:
    fs::path folder_;
    size_t maxLen_;
    size_t count_ = 0;
};

// Files below `root` with that extension, in name order, smallest first among the first
// hundred (so that large pictures do not take every place).
std::vector<fs::path> filesWithExtension(const fs::path& root, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > 100) files.resize(100);
    std::stable_sort(files.begin(), files.end(),
                     [](const fs::path& a, const fs::path& b) { return fs::file_size(a) < fs::file_size(b); });
    return files;
}

void addFiles(Corpus& corpus, const fs::path& root, const std::string& extension) {
    for (const fs::path& file : filesWithExtension(root, extension)) corpus.add(file.filename().string(), readFile(file));
}

// The level files cut down to their first `keep` layers and object groups: a whole level file
// is far beyond a useful input size, a few levels of it are not.
std::string trimmedMap(const std::string& xml, int keep) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return "";
    pugi::xml_node map = doc.child("map");
    std::map<std::string, int> seen;
    for (pugi::xml_node node = map.first_child(); node;) {
        pugi::xml_node next = node.next_sibling();
        const std::string name = node.name();
        if ((name == "layer" || name == "objectgroup") && ++seen[name] > keep) map.remove_child(node);
        node = next;
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

void addMaps(Corpus& corpus, const fs::path& demo) {
    for (const fs::path& file : filesWithExtension(demo, ".tmx")) {
        const std::string xml = readFile(file);
        for (const int keep : {1, 2, 4, 8}) corpus.add(file.stem().string() + "-" + std::to_string(keep), trimmedMap(xml, keep));
        corpus.add(file.filename().string(), xml);
    }
}

void addJpegs(Corpus& corpus, const fs::path& demo) {
    int n = 0;
    for (const fs::path& file : filesWithExtension(demo, ".png")) {
        if (n++ >= 16) break;
        corpus.add(file.stem().string() + ".jpg", seeds::jpegFromPng(readFile(file)));
    }
}

const std::vector<std::string> kSettingValues = {"1", "0", "100001", "Player One", "1110203",
                                                 "{\"level\":12,\"stars\":\"3321\"}", "ä ö ü"};

void addStoredStrings(Corpus& corpus) {
    ResourceCipher::setKeyResources(GAME_RESOURCE_KEY);
    for (const std::string& value : kSettingValues) {
        std::string stored = value;
        ResourceCipher::getInstance()->en_userdefault(stored);
        corpus.add("stored", stored);
    }
}

void addBase64(Corpus& corpus, const fs::path& demo) {
    for (const std::string& value : kSettingValues) {
        corpus.add("plain", engine::crypto::base64Encode(value));
        corpus.add("wire", ServerProtocol::nameToWire(value));
    }
    const std::string strings = readFile(demo / "Resources_encrytion" / "strings.data");
    corpus.add("strings", engine::crypto::base64Encode(strings.substr(0, 300)));
}

// Every request the game sends, as the query the server receives.
std::vector<std::string> gameQueries() {
    const std::string prefix = ServerProtocol::requestParams();
    const std::string progress = ServerProtocol::progressObject({12, 500, 30, 3, "100001", "332110"});
    const std::string wireName = ServerProtocol::nameToWire("Player One");
    const std::string score = ServerProtocol::scoreObject("100001", wireName, 4200, "device-1");
    return {
        prefix + ServerProtocol::inappRequest(),
        prefix + ServerProtocol::newGameRequest(),
        prefix + ServerProtocol::sendingRequest(),
        prefix + ServerProtocol::leaderRequest(3),
        prefix + ServerProtocol::sendScoreRequest(3, score),
        prefix + ServerProtocol::informationRequest("device-1", "100001", progress),
        prefix + ServerProtocol::pokeGetRequest("device-1", "100001", 0),
        prefix + ServerProtocol::pokeSetRequest("device-1", "100001", "100002,100003", wireName, "poke", "hello"),
        prefix + ServerProtocol::leaderboardMyFriendRequest("100002,100003"),
        prefix + ServerProtocol::avatarRequest("100002"),
    };
}

// The server's answers to those requests, from a state with a few records in it, each reply
// also in the form with members of the wrong types.
void addRequestsAndReplies(Corpus& requests, Corpus& replies) {
    fakeserver::ServerState state;
    state.offers.push_back({"pack_1", 100, 0.99, "offer.png", 60000, "Thanks!", "1,2,3"});
    state.newGame = {"Fruit Two", "A new game", "http://127.0.0.1/", "promo.png"};
    state.players["100002"] = {"Friend", 10, 2, 7, 1, "3321"};
    state.addScore(3, {"100002", "Friend", 900, "device-2"});
    state.addPoke({0, "100001", "100002", "Friend", "1700000000", std::nullopt});
    for (const std::string& query : gameQueries()) {
        requests.add("request", "GET /?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n");
        const fakeserver::QueryParams params = fakeserver::parseQuery(query);
        const auto type = fakeserver::requestTypeFromName(fakeserver::queryValue(params, "request"));
        for (const bool wrongTypes : {false, true}) replies.add("reply", state.handle(type, params, wrongTypes).body);
    }
    requests.add("bare", "GET / HTTP/1.0\r\n\r\n");
}

void addHostNumbers(Corpus& corpus) {
    for (const char* text : {"42", "  -17", "+2147483647", "2147483648", "-2147483649", "0x1f", "12abc",
                             "?maplevel=12&x", "1,2,3"}) {
        corpus.add("number", text);
    }
    for (const std::string& query : gameQueries()) corpus.add("url", ServerProtocol::requestPrefix() + query);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[std::string(argv[i]).substr(2)] = argv[i + 1];
    if (!args.count("demo") || !args.count("packed") || !args.count("targets") || !args.count("out")) {
        std::fprintf(stderr, "usage: fuzz-seeds --demo DIR --packed DIR --targets FILE --out DIR\n");
        return 2;
    }
    const fs::path demo = args["demo"];
    const fs::path out = args["out"];

    std::map<std::string, Corpus> corpora;
    std::istringstream targets(readFile(args["targets"]));
    std::string name;
    size_t maxLen = 0;
    while (targets >> name >> maxLen) corpora.emplace(name, Corpus(out / name, maxLen));
    auto corpus = [&](const std::string& target) -> Corpus& {
        static Corpus unused(out / ".unused", 0);
        auto it = corpora.find(target);
        return it == corpora.end() ? unused : it->second;
    };

    addMaps(corpus("tmx_map"), demo);
    addMaps(corpus("level_records"), demo);
    addFiles(corpus("skeleton_json"), demo, ".json");
    addFiles(corpus("skeleton_atlas"), demo, ".atlas");
    addFiles(corpus("bitmap_font"), demo, ".fnt");
    addFiles(corpus("png"), demo, ".png");
    addJpegs(corpus("jpeg"), demo);
    addFiles(corpus("text_table"), demo, ".data");
    addFiles(corpus("pack"), args["packed"], ".pack");
    addStoredStrings(corpus("stored_string"));
    addBase64(corpus("base64"), demo);
    addRequestsAndReplies(corpus("fake_server_request"), corpus("server_replies"));
    addHostNumbers(corpus("host_number"));

    int status = 0;
    for (const auto& [target, seeds] : corpora) {
        if (seeds.count() == 0) {
            std::fprintf(stderr, "fuzz-seeds: no seed for %s\n", target.c_str());
            status = 1;
        }
    }
    fs::remove_all(out / ".unused");
    return status;
}
