/*
 * Loads a word list from a file into memory, replacing the earlier one, while the two text queries
 * answer without looking at it.
 */
#include "toolkit/WBlacklistWord.h"

#include "engine/io/Data.h"
#include "engine/io/FileSystem.h"

WBlacklistWord* WBlacklistWord::getInstance() {
    static WBlacklistWord* instance = new WBlacklistWord();
    return instance;
}

bool WBlacklistWord::preload(const std::string& path) {
    words_.clear();
    const engine::Data data = engine::FileSystem::getInstance()->readData(path);
    if (data.isNull()) return false;
    const std::string& text = data.asString();
    std::size_t start = 0;
    // For "a\r\nb" the first pass cuts "a\r" and drops the '\r', the second takes "b" up to the
    // end of the text, and start becomes 5, past the size of 4, which ends the loop. After a final
    // line break the last word is empty and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (!word.empty() && word.back() == '\r') word.pop_back();
        if (!word.empty()) words_.push_back(std::move(word));
        start = end + 1;
    }
    return true;
}

bool WBlacklistWord::isBlacklist(const std::string& /*text*/) const {
    return false;
}

std::string WBlacklistWord::bannedWordInBlacklist(const std::string& text) const {
    return text;
}
