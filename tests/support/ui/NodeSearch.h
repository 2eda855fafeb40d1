// Finding what the player sees under a node: pooled pictures by image name, labels by text.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}
class WLabel;
class WSprite;

namespace testsupport {

// Every pooled picture under `root` (itself included) showing `image`, in tree order.
std::vector<WSprite*> findAllByImage(engine::Node* root, const std::string& image);
// The first of them, or null.
WSprite* findByImage(engine::Node* root, const std::string& image);
// Every label under `root` whose text is `text`, in tree order.
std::vector<WLabel*> findAllLabels(engine::Node* root, const std::string& text);
WLabel* findLabel(engine::Node* root, const std::string& text);

}  // namespace testsupport
