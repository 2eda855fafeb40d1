// The themed background of the level scene: one full picture on the back node and, for the
// later themes, animated decorations on the back and front nodes. The scene keeps the nodes;
// this value only fills them.
#pragma once

namespace engine {
class Node;
}

class BackgroundObj {
public:
    // Builds the theme the player chose (1 to 5); any other theme builds nothing.
    BackgroundObj(engine::Node* back, engine::Node* front);
    // Builds `theme` on the two nodes (the constructor's work with an explicit theme).
    static void build(engine::Node* back, engine::Node* front, int theme);

    void setup_map1_background();
    void setup_map2_background();
    void setup_map3_background();
    void setup_map4_background();
    void setup_map5_background();

    engine::Node* getBack() const { return back_; }
    engine::Node* getFront() const { return front_; }

private:
    BackgroundObj(engine::Node* back, engine::Node* front, int theme);
    void addPicture(int theme);
    void placeNodes();

    engine::Node* back_ = nullptr;
    engine::Node* front_ = nullptr;
};
