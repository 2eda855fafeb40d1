// The demo level files read by the game's level reader into level records, from the plain and
// from the packed tree: the same records, with the guides, tasks and creatures the design gives.
#include <gtest/gtest.h>

#include "DemoDataFiles.h"
#include "DemoResourceRoot.h"
#include "engine/storage/SettingsStore.h"
#include "state/DatabaseController.h"
#include "state/StateTesting.h"
#include "support/engine/EngineFixture.h"

using namespace testsupport;

namespace {

// Index i holds level or tutorial i + 1. Each list also gets one entry past the last real one, to
// show what the reader answers there.
struct Records {
    std::vector<StructInformationGamePlay> levels, tutorials;
};

class DemoLevelRecords : public testsupport::EngineFixture {
protected:
    // The order matters. The root must exist before the store is given a database path inside its
    // writable folder, and the state is restarted after that so the controller starts afresh on
    // this tree. Both are reset again before the root goes out of scope, so nothing carries over
    // to the next tree. The records live in the returned vectors and outlast the restart.
    Records readFrom(const std::filesystem::path& tree) {
        ResourceRoot root(tree);
        auto* store = engine::SettingsStore::getInstance();
        store->resetForTesting();
        store->setDatabasePath(root.writable.path() + "/settings.sqlite");
        state::restartStateForTests();
        Records r;
        DatabaseController* db = DatabaseController::getInstance();
        // One more than the 363 levels: index 363 asks for a level the file does not have.
        for (int i = 0; i < 364; ++i) r.levels.push_back(db->getInformationMap(i));
        for (int i = 0; i < 19; ++i) r.tutorials.push_back(db->getTutorialMap(i));
        state::restartStateForTests();
        store->resetForTesting();
        return r;
    }
};

// Two records are equal only if each field listed here is. Tasks are compared in order, so the
// same tasks in another order count as different. A field added to the record has to be added here
// too, or a difference in it goes unnoticed.
bool sameRecord(const StructInformationGamePlay& a, const StructInformationGamePlay& b) {
    auto sameTasks = [&] {
        // Equal sizes are settled first, because the loop uses the index of one list on the other.
        if (a.tasks.size() != b.tasks.size()) return false;
        for (size_t i = 0; i < a.tasks.size(); ++i)
            if (a.tasks[i].kind != b.tasks[i].kind || a.tasks[i].quantity != b.tasks[i].quantity || a.tasks[i].type != b.tasks[i].type)
                return false;
        return true;
    };
    return a.isDefault == b.isDefault && a.totalScore == b.totalScore && sameTasks() && a.animal == b.animal &&
           a.newUnlock == b.newUnlock && a.background == b.background && a.focusCount == b.focusCount && a.focus == b.focus &&
           a.swap == b.swap && a.type == b.type && a.unlock == b.unlock && a.limit == b.limit && a.drop == b.drop &&
           a.moves == b.moves;
}

TEST_F(DemoLevelRecords, PlainAndPackedTreesGiveTheSameRecords) {
    const Records plain = readFrom(dataRoot());
    const Records packed = readFrom(dataRoot().parent_path() / "demo-packed");
    ASSERT_EQ(plain.levels.size(), 364u);
    for (int i = 0; i < 363; ++i) {
        EXPECT_FALSE(plain.levels[i].isDefault) << "level " << i + 1;
        EXPECT_EQ(plain.levels[i].totalScore, 100) << "level " << i + 1;
        EXPECT_TRUE(sameRecord(plain.levels[i], packed.levels[i])) << "level " << i + 1;
    }
    // Past the last level the reader answers with a record flagged as default, which is why the
    // loop above requires the flag to be off for the real ones.
    EXPECT_TRUE(plain.levels[363].isDefault);
    for (int i = 0; i < 18; ++i) {
        EXPECT_FALSE(plain.tutorials[i].isDefault) << "tutorial " << i + 1;
        EXPECT_TRUE(sameRecord(plain.tutorials[i], packed.tutorials[i])) << "tutorial " << i + 1;
    }
    EXPECT_TRUE(plain.tutorials[18].isDefault);
}

TEST_F(DemoLevelRecords, RecordsCarryTheDesignedGuidesTasksAndCreatures) {
    const Records r = readFrom(dataRoot());
    // Levels 1 to 3 start at guide step 1 with a one-step guide of one swap.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.levels[i].focusCount, 1) << "level " << i + 1;
        // Step 0 stays empty and the swap sits at step 1, where its two entries are the two cells
        // to exchange.
        EXPECT_TRUE(r.levels[i].focus[0].empty()) << "level " << i + 1;
        EXPECT_EQ(r.levels[i].swap[1].size(), 2u) << "level " << i + 1;
    }
    EXPECT_EQ(r.levels[3].focusCount, 2);
    int stars = 0, fruitTasks = 0, coverTasks = 0, beeTasks = 0, rabbits = 0, bees = 0;
    for (int i = 0; i < 363; ++i) {
        const auto& L = r.levels[i];
        // Limits are matched to spawn types by index, so there must be at least one limit for each
        // type.
        EXPECT_GE(L.limit.size(), L.type.size());
        for (const auto& t : L.tasks) {
            // A task's kind is the file's type_task plus 2, so fruit tasks written as 0 arrive as
            // 2. Kind 1 is left for the stars, three per level, which makes 1089 over 363 levels.
            stars += t.kind == 1;
            fruitTasks += t.kind == 2;
            coverTasks += t.kind == 3;
            beeTasks += t.kind == 5;
        }
        rabbits += L.animal == 1;
        bees += L.animal == 2;
    }
    EXPECT_EQ(stars, 3 * 363);
    EXPECT_GT(fruitTasks, 0);
    EXPECT_GT(coverTasks, 0);
    // This compares totals over the whole file: at least as many bee tasks as levels with a bee.
    EXPECT_GE(beeTasks, bees);
    EXPECT_GT(rabbits, 0);
    EXPECT_GT(bees, 0);
    // The tomato tutorial starts at step 0: a second touch on the tomato, then a swap.
    const auto& tomato = r.tutorials[10];
    EXPECT_EQ(tomato.focusCount, 0);
    ASSERT_EQ(tomato.swap[0].size(), 2u);
    // Two equal entries mean the same cell is touched again, where a swap would name two different
    // cells.
    EXPECT_EQ(tomato.swap[0][0], tomato.swap[0][1]);
    // Tutorials script their refills, so an empty drop list would leave the guided moves to
    // chance.
    for (int i = 0; i < 18; ++i) EXPECT_FALSE(r.tutorials[i].drop.empty()) << "tutorial " << i + 1;
}

}  // namespace
