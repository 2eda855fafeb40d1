// An off-screen picture of a node. Headless nothing is rasterised: the render texture records
// its size and the node last drawn into it, so a picture made from it knows what it shows.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"

namespace engine {

class Node;

class RenderTexture : public RefCounted {
public:
    // Null for a size that is not positive.
    static RenderTexture* create(int width, int height);

    // Records `node` (retained) as the content; returns false for null.
    bool drawNode(Node* node);
    Node* getSource() const { return source_.get(); }
    Size getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }
    int getDrawCount() const { return draws_; }

private:
    RenderTexture() = default;
    Size size_;
    RefPtr<Node> source_;
    int draws_ = 0;
};

}  // namespace engine
