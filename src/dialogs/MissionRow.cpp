/*
 * Lays out a row of tasks, marks each as met or not, and scales their labels alike.
 */
#include "dialogs/MissionRow.h"

#include <algorithm>

#include "dialogs/DialogFrame.h"
#include "toolkit/WLabel.h"

// Each task gets the middle of an equal share: for n = 3 the results are -200, 0 and 200.
float missionX(int i, int n) {
    if (n <= 0) return 0.0f;
    return (600.0f / static_cast<float>(n)) * (static_cast<float>(i) + 0.5f) - 300.0f;
}

WLabel* addMissionCount(engine::Node* parent, float x, int done, int target) {
    DialogFrame::addPicture(parent, done >= target ? "img_check_ok.png" : "img_check_fail.png",
                            engine::Vec2(x, 130));
    return DialogFrame::addLabel(parent, std::to_string(done) + "/" + std::to_string(target), 40,
                                 engine::Vec2(x, 50));
}

// Null labels are skipped. Widths 300 and 200 against 150 give 0.5 for both.
void fitLabels(WLabel* const* labels, int count, float maxWidth) {
    float scale = 1.0f;
    for (int i = 0; i < count; ++i) {
        if (!labels[i]) continue;
        const float width = labels[i]->getContentSize().width;
        if (width > maxWidth) scale = std::min(scale, maxWidth / width);
    }
    for (int i = 0; i < count; ++i)
        if (labels[i]) labels[i]->setScale(scale);
}
