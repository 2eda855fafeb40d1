/*
 * Searches a node tree depth first and collects the sprites or labels whose current image name or
 * text equals the wanted string exactly. The single-result functions run the full search and take
 * its front entry, so they agree with the list versions on order.
 */
#include "support/ui/NodeSearch.h"

#include <functional>

#include "engine/scene/Node.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace testsupport {

namespace {

// A parent is visited before its children, and a null root gives an empty result. The visitor must
// not add or remove children, because the child list is being iterated.
void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    if (!node) return;
    visit(node);
    for (engine::Node* child : node->getChildren()) walk(child, visit);
}

}  // namespace

std::vector<WSprite*> findAllByImage(engine::Node* root, const std::string& image) {
    std::vector<WSprite*> found;
    walk(root, [&](engine::Node* node) {
        auto* sprite = dynamic_cast<WSprite*>(node);
        if (sprite && sprite->getimageNameNow() == image) found.push_back(sprite);
    });
    return found;
}

WSprite* findByImage(engine::Node* root, const std::string& image) {
    const std::vector<WSprite*> found = findAllByImage(root, image);
    return found.empty() ? nullptr : found.front();
}

std::vector<WLabel*> findAllLabels(engine::Node* root, const std::string& text) {
    std::vector<WLabel*> found;
    walk(root, [&](engine::Node* node) {
        auto* label = dynamic_cast<WLabel*>(node);
        if (label && label->getString() == text) found.push_back(label);
    });
    return found;
}

WLabel* findLabel(engine::Node* root, const std::string& text) {
    const std::vector<WLabel*> found = findAllLabels(root, text);
    return found.empty() ? nullptr : found.front();
}

}  // namespace testsupport
