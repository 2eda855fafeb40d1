// The in-app store: a horizontal list of the game server's gold offers, one row per offer,
// each bought through the host's store by its product code; and the feedback button.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/DialogList.h"
#include "engine/scene/Node.h"
#include "state/StructInappPurchaseGift.h"

class ItemInappPurchase;
class WButtonSprite;
class WSprite;

class BoxInappPurchase : public engine::Node {
public:
    // Where the left pointer turns transparent: the list's start is this near.
    static constexpr float kLeftPointerEdge = -370.0f;
    // The right pointer is transparent once the list's right end is this near the view's edge.
    static constexpr float kRightPointerMargin = 40.0f;
    // The one row of a one-offer list stands in the view's middle.
    static constexpr float kSingleRowX = 450.0f;
    static constexpr float kPointerStep = 20.0f;
    static constexpr float kPointerSeconds = 0.3f;
    static constexpr int kButtonZ = 10;

    static BoxInappPurchase* create();
    ~BoxInappPurchase() override;

    std::function<void()> onClose;

    // The node's visibility; on show the list is emptied and asked for again after the delay.
    void setVisible(const bool& visible);
    void showProcess(const bool& show);
    // The hub's answer; dropped while the box is hidden.
    void preloadListenser(const bool& ok, const std::vector<StructInappPurchaseGift>& offers);
    // The pointers' opacities and every row's visibility and countdown.
    void update(float dt) override;
    void onExit() override;

    const std::vector<ItemInappPurchase*>& getRows() const { return rows_; }
    const DialogList& list() const { return list_; }
    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WSprite* getLeftPointer() const { return leftPointer_; }
    WSprite* getRightPointer() const { return rightPointer_; }
    WSprite* getOfflinePicture() const { return offlinePicture_; }
    WSprite* getSpinner() const { return spinner_; }
    WButtonSprite* getRestoreButton() const { return restoreButton_; }
    WButtonSprite* getFeedbackButton() const { return feedbackButton_; }

protected:
    BoxInappPurchase() = default;
    bool init() override;

private:
    // The swallowing arrow and the bobbing pointer in it; `side` -1 left, +1 right.
    WSprite* addPointer(const char* arrowImage, float side);
    void emptyList();
    // Offline picture, feedback and restore buttons.
    void refreshButtons();
    void onCloseButton();

    DialogList list_;
    WSprite* leftPointer_ = nullptr;
    WSprite* rightPointer_ = nullptr;
    WSprite* offlinePicture_ = nullptr;
    // Retained by the list while listed.
    std::vector<ItemInappPurchase*> rows_;
    WSprite* spinner_ = nullptr;
    WButtonSprite* restoreButton_ = nullptr;
    WButtonSprite* feedbackButton_ = nullptr;
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
