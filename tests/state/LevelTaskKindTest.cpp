// Task kinds read from a level's objects: only the game's kinds become tasks, whatever number
// the file holds, and the rest of the level is read as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/LevelRecordReader.h"

namespace {

TEST(LevelTaskKind, OnlyTheGamesKindsBecomeTasksAndTheOthersAreCounted) {
    struct Case {
        const char* typeTask;
        int kind;  // 0: no task
    };
    const Case cases[] = {
        {"0", 2},
        {"3", 5},
        {"-1", 1},
        {"4", 0},
        {"-2", 0},
        {"2147483647", 0},
        {"2147483646", 0},
        {"-2147483648", 0},
        {"99999999999999", 0},  // read as the largest int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeTask);
        const std::vector<levels::ObjectProperties> objects = {
            {{"name", "score"}, {"quantity", "1000"}},
            {{"name", "task"}, {"type_task", c.typeTask}, {"quantity", "20"}, {"type", "12"}},
            {{"name", "bee"}, {"quantity", "2"}, {"type", "1"}},
            {{"name", "info_game"}, {"moves", "25"}, {"type", "1,2."}},
        };
        int refused = 0;
        const StructInformationGamePlay r = levels::buildRecord(objects, 1, &refused);
        EXPECT_EQ(refused, c.kind == 0 ? 1 : 0);
        std::vector<int> kinds;
        for (const TaskGame& t : r.tasks) kinds.push_back(t.kind);
        if (c.kind == 0) {
            EXPECT_EQ(kinds, (std::vector<int>{1, 0}));
        } else {
            EXPECT_EQ(kinds, (std::vector<int>{1, c.kind, 0}));
            EXPECT_EQ(r.tasks[1].quantity, 20);
            EXPECT_EQ(r.tasks[1].type, 12);
        }
        EXPECT_EQ(r.moves, 25);
        EXPECT_EQ(r.type, (std::vector<int>{1, 2}));
    }
}

}  // namespace
