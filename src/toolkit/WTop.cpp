/*
 * Keeps a short ranking in memory and mirrors it to the settings store. The first getInstance()
 * call builds the object, whose constructor loads the table; look-ups then read memory only, while
 * each insertion rewrites the stored slots.
 */
#include "toolkit/WTop.h"

#include <algorithm>

#include "engine/storage/SettingsStore.h"
#include "toolkit/WEncrypt.h"

WTop* WTop::getInstance() {
    static WTop* instance = new WTop();
    return instance;
}

WTop::WTop() {
    load();
}

std::string WTop::nameKey(int n) {
    return WEncrypt::Md5::md5("TOP_NAME_" + std::to_string(n));
}

std::string WTop::scoreKey(int n) {
    return WEncrypt::Md5::md5("TOP_SCORE_" + std::to_string(n));
}

void WTop::load() {
    table_.clear();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    for (int n = 1; n <= topNumber_; ++n) {
        // A slot is skipped only when both keys are missing; with one present, the other falls
        // back to "" or 0.
        if (!store->has(nameKey(n)) && !store->has(scoreKey(n))) continue;
        table_.push_back(libs::TopUser{store->getString(nameKey(n), ""), store->getInt(scoreKey(n), 0)});
    }
    std::stable_sort(table_.begin(), table_.end(),
                     [](const libs::TopUser& a, const libs::TopUser& b) { return a.score > b.score; });
}

void WTop::save() const {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    for (int n = 1; n <= topNumber_; ++n) {
        if (n <= static_cast<int>(table_.size())) {
            store->setString(nameKey(n), table_[static_cast<std::size_t>(n - 1)].name);
            store->setInt(scoreKey(n), table_[static_cast<std::size_t>(n - 1)].score);
        } else {
            // Clears the slots past the table's end, or the next load() would bring their old
            // entries back.
            store->remove(nameKey(n));
            store->remove(scoreKey(n));
        }
    }
}

void WTop::insertScore(const std::string& name, int score) {
    table_.push_back(libs::TopUser{name, score});
    // The new entry was appended last, so the stable sort puts it below equal scores: with 50, 40,
    // 30, 20, 10 stored, another 10 lands sixth and is cut.
    std::stable_sort(table_.begin(), table_.end(),
                     [](const libs::TopUser& a, const libs::TopUser& b) { return a.score > b.score; });
    if (static_cast<int>(table_.size()) > topNumber_) table_.resize(static_cast<std::size_t>(topNumber_));
    save();
}

int WTop::getPositionByName(const std::string& name) const {
    // The table is sorted, so the first match is the name's best score.
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_[i].name == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

int WTop::getScoreByName(const std::string& name) const {
    const int position = getPositionByName(name);
    return position == 0 ? 0 : table_[static_cast<std::size_t>(position - 1)].score;
}

std::string WTop::getNameByPosition(int position) const {
    if (position < 1 || position > static_cast<int>(table_.size())) return std::string();
    return table_[static_cast<std::size_t>(position - 1)].name;
}
