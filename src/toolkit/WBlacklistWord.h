// The banned-word list: a file of one word per line (UTF-8, "\r\n" or "\n"; blank lines
// skipped). The list is kept, but no text is judged against it: every text passes unchanged.
#pragma once

#include <string>
#include <vector>

class WBlacklistWord {
public:
    static WBlacklistWord* getInstance();

    // Replaces the list with the file's words; a missing file leaves it empty. False then.
    bool preload(const std::string& path);
    // Always false.
    bool isBlacklist(const std::string& text) const;
    // The text as it is.
    std::string bannedWordInBlacklist(const std::string& text) const;
    const std::vector<std::string>& getWords() const { return words_; }

private:
    WBlacklistWord() = default;
    std::vector<std::string> words_;
};
