// A local high-score table of getTopNumber() entries kept in the settings store. Each entry is
// stored under the lowercase MD5 of "TOP_NAME_<n>" (the name, a string) and "TOP_SCORE_<n>" (an
// integer), n from 1. Highest score first; equal scores keep their order of arrival (the older
// entry ranks higher).
#pragma once

#include <string>
#include <vector>

namespace libs {

struct TopUser {
    std::string name;
    int score = 0;
};

}  // namespace libs

class WTop {
public:
    static WTop* getInstance();

    int getTopNumber() const { return topNumber_; }
    // Adds the entry, sorts, keeps the best getTopNumber() and writes the table back.
    void insertScore(const std::string& name, int score);
    // 1-based; 0 when absent.
    int getPositionByName(const std::string& name) const;
    // 0 when absent.
    int getScoreByName(const std::string& name) const;
    // 1-based; "" when absent.
    std::string getNameByPosition(int position) const;
    const std::vector<libs::TopUser>& getTable() const { return table_; }

    // Reads the table from the store again (the singleton does it once at creation).
    void load();

private:
    WTop();
    void save() const;
    static std::string nameKey(int n);
    static std::string scoreKey(int n);

    int topNumber_ = 5;
    std::vector<libs::TopUser> table_;
};
