// The theme chooser of the map: five level backgrounds in a sideways list, the locked ones
// greyed; a tap on an unlocked one makes it the current theme. Rebuilt on every showing, so it
// always shows the current unlock states.
#pragma once

#include <array>
#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class ScrollView;
class Touch;
}  // namespace engine
class WButtonSprite;
class WNodeCutted;
class WSprite;

class BoxThemeSelect : public engine::Node {
public:
    static constexpr int kThemes = 5;
    static constexpr float kViewWidth = 714.0f;
    static constexpr float kViewHeight = 622.0f;
    static constexpr float kInnerWidth = 1600.0f;
    static constexpr float kThemeSpacing = 320.0f;
    static constexpr float kMarkFade = 0.2f;

    static BoxThemeSelect* create();

    std::function<void()> onClose;

    // The node's visibility; on show the box is built again from the stored theme states.
    void setVisible(const bool& visible);
    void selectTheme(const int& theme);
    // The chevrons follow the list's scroll position.
    void update(float dt) override;

    int getSelected() const { return selected_; }
    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    // Theme 1 to 5; null outside.
    WButtonSprite* getThemeButton(int theme) const;
    WSprite* getBorder() const { return border_; }
    WSprite* getCheckMark() const { return checkMark_; }
    WSprite* getLeftChevron() const { return leftChevron_; }
    WSprite* getRightChevron() const { return rightChevron_; }
    WNodeCutted* getClip() const { return clip_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::Node* getForwardingNode() const { return forwardingNode_; }
    engine::Node* getOutsideNode() const { return outsideNode_; }

protected:
    BoxThemeSelect() = default;
    bool init() override;

private:
    void addList(engine::Node* frame);
    void addArrows();
    void addThemes();
    bool insideList(engine::Touch* touch) const;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    // The list's parts are borrowed: the box's children own them, and a rebuild lets the
    // plain ones go with their listeners while the pooled ones return to the pools.
    WNodeCutted* clip_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Node* forwardingNode_ = nullptr;
    engine::Node* outsideNode_ = nullptr;
    WSprite* leftChevron_ = nullptr;
    WSprite* rightChevron_ = nullptr;
    WSprite* border_ = nullptr;
    WSprite* checkMark_ = nullptr;
    std::array<WButtonSprite*, kThemes> themes_{};
    int selected_ = 0;
};
