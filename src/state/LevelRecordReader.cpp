/*
 * Walks one level's objects in order and sorts them by name: "totalscore" sets the total score,
 * "info_game" fills the level-wide fields through readInfo, and an object with another non-empty
 * name becomes a task. Properties are looked up by key, and a missing one reads as empty text and
 * therefore as 0. Lists are appended to the record instead of replacing what it holds, so a second
 * "info_game" object would extend them, while plain numbers keep the last value read.
 */
#include "state/LevelRecordReader.h"

#include <cstdio>

#include "state/PlayerRules.h"

namespace levels {

namespace {

std::string text(const ObjectProperties& object, const std::string& key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second;
}

int number(const ObjectProperties& object, const std::string& key) { return rules::parseInt(text(object, key)); }

void readInfo(const ObjectProperties& object, StructInformationGamePlay& record) {
    record.animal = number(object, "animal");
    const std::string newUnlock = text(object, "new_unlock");
    // An absent property keeps the value the record already has, unlike animal and moves, which
    // become 0 when absent.
    if (!newUnlock.empty()) record.newUnlock = rules::parseInt(newUnlock);

    for (int i = 0; i < 2; ++i) {
        char name[16];
        // Slots 0 and 1 are read from the properties "focus1" and "focus2"; the swap loop numbers
        // its properties the same way.
        std::snprintf(name, sizeof name, "focus%d", i + 1);
        const std::string focus = text(object, name);
        // Decided by text length, not by parsed points: "3,4." lowers the count by one, while an
        // empty text or a lone "." leaves it unchanged.
        if (focus.size() > 2) --record.focusCount;
        const std::vector<LevelPoint> points = parsePointList(focus);
        record.focus[i].insert(record.focus[i].end(), points.begin(), points.end());
    }
    for (int i = 0; i < 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "swap%d", i + 1);
        const std::vector<LevelPoint> points = parsePointList(text(object, name));
        record.swap[i].insert(record.swap[i].end(), points.begin(), points.end());
    }

    auto append = [](std::vector<int>& to, const std::vector<int>& from) { to.insert(to.end(), from.begin(), from.end()); };
    const std::string limit = text(object, "limit");
    if (!limit.empty()) append(record.limit, parseNumberList(limit));
    append(record.unlock, parseNumberList(text(object, "unlock")));
    const std::string drop = text(object, "drop");
    if (!drop.empty()) append(record.drop, parseNumberList(drop));
    const std::string background = text(object, "background");
    // Without this property the record keeps the default background that buildRecord stored before
    // reading the objects.
    if (!background.empty()) record.background = rules::parseInt(background);
    // Every fruit type has a limit entry, 0 when the level gives none.
    append(record.type, parseNumberList(text(object, "type")));
    while (record.limit.size() < record.type.size()) record.limit.push_back(0);
    record.moves = number(object, "moves");
}

}  // namespace

// "3,4,5,6." gives the points (3,4) and (5,6). Commas are skipped and do not separate numbers, so
// "12" is the point (1,2). An x left without its y at the end is dropped, and a character other
// than a digit still counts by its distance from '0', so 'A' gives 17.
std::vector<LevelPoint> parsePointList(const std::string& text) {
    std::vector<LevelPoint> points;
    bool haveX = false;
    int x = 0;
    for (const char ch : text) {
        if (ch == ',') continue;
        if (ch == '.') break;
        const int value = static_cast<int>(static_cast<unsigned char>(ch)) - '0';
        if (!haveX) {
            x = value;
            haveX = true;
        } else {
            points.push_back(LevelPoint{x, value});
            haveX = false;
        }
    }
    return points;
}

std::vector<int> parseNumberList(const std::string& text) {
    std::vector<int> values;
    std::string token;
    bool ended = false;
    for (const char ch : text) {
        if (ch == ',' || ch == '.') {
            // Empty pieces add nothing, so "5,,7." gives 5 and 7, but a piece without leading
            // digits adds a 0.
            if (!token.empty()) values.push_back(rules::parseInt(token));
            token.clear();
            if (ch == '.') {
                ended = true;
                break;
            }
        } else {
            token += ch;
        }
    }
    if (!ended && !token.empty()) values.push_back(rules::parseInt(token));
    return values;
}

StructInformationGamePlay buildRecord(const std::vector<ObjectProperties>& objects, int defaultBackground,
                                      int* refusedTasks) {
    StructInformationGamePlay record;
    record.isDefault = false;
    record.background = defaultBackground;
    for (const auto& object : objects) {
        const std::string name = text(object, "name");
        if (name == "totalscore") {
            record.totalScore = number(object, "quantity");
        } else if (name == "info_game") {
            readInfo(object, record);
        } else if (!name.empty()) {
            TaskGame task;
            // A "score" object gets kind 1 and other names start at 0; only "task" objects take
            // their kind from a property below.
            task.kind = name == "score" ? 1 : 0;
            if (name == "task") {
                // Checked before adding: the parsed number may be anything an int holds.
                const int typeTask = number(object, "type_task");
                // With kinds 1 to 5 this admits -1 to 3: a 3 becomes kind 5 and a 4 is refused. A
                // missing "type_task" reads as 0 and makes kind 2.
                if (typeTask < kFirstTaskKind - 2 || typeTask > kLastTaskKind - 2) {
                    if (refusedTasks) ++*refusedTasks;
                    continue;
                }
                task.kind = typeTask + 2;
            }
            task.quantity = number(object, "quantity");
            task.progress = 0;
            task.type = number(object, "type");
            record.tasks.push_back(task);
        }
    }
    return record;
}

}  // namespace levels
