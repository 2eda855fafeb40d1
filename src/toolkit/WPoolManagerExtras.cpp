/*
 * Reports the idle counts of the seven pools as one line of text, and handles a node's exit: a
 * named node is parked under that name, a nameless one runs its base exit sequence.
 */
#include "toolkit/WPoolManager.h"

#include <cstdio>

std::string WPoolManager::getDebug() const {
    char text[160];
    std::snprintf(text, sizeof text, "s: %d, b: %d, eff: %d, cell: %d, fruit: %d, progress: %d, wlabel: %d",
                  getPoolSize(SPRITE), getPoolSize(BUTTON), getPoolSize(EFFECT_SPRITE), getPoolSize(CELL_SPRITE),
                  getPoolSize(FRUIT_SPRITE), getPoolSize(PROGRESS_TIMER), getPoolSize(LABEL));
    return text;
}

void WPoolManager::privateExitObject(engine::Node* node) {
    if (!node) return;
    if (node->getName().empty()) {
        node->onExitPurmase();
        return;
    }
    engine::RefPtr<engine::Node> keep(node);
    addObject(node, node->getName());
    node->setName("");
}
