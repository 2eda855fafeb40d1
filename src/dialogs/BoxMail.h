// The mail box: the social requests the host delivers as mails, one row each, answered one by
// one through the host; an answered row slides off and the list closes up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/DialogList.h"
#include "engine/scene/Node.h"
#include "state/StructMail.h"

class WButtonSprite;
class WSprite;
class ItemMail;

class BoxMail : public engine::Node {
public:
    // The scroll view's pending resize after a removal runs under this tag.
    static constexpr int kResizeTag = 2;
    static constexpr float kRemoveSeconds = 0.3f;
    // How far the container moves up when a row other than the first leaves a long list.
    static constexpr float kRemoveLift = 340.0f;
    // With this many rows left or fewer the list shows its top after a removal.
    static constexpr std::size_t kShortList = 4;

    static BoxMail* create();
    ~BoxMail() override;

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void showProcess(const bool& show);
    void preloadListMail(const std::vector<StructMail>& mails);
    void removeItem(ItemMail* row);
    void updateHeight();
    void callbackActionMail(const std::string& mailId, const bool& ok, const int& sign);
    // The per-frame culling of the rows.
    void update(float dt) override;

    // The listed rows, in list order.
    std::vector<ItemMail*> rows() const;
    engine::ScrollView* getScrollView() const { return list_.scrollView(); }
    WSprite* getSpinner() const { return spinner_; }
    WSprite* getOfflinePicture() const { return offlinePicture_; }
    WButtonSprite* getAcceptAllButton() const { return acceptAllButton_; }
    WButtonSprite* getLoginButton() const { return gate_.button; }
    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxMail() = default;
    bool init() override;

private:
    void requestMails();

    DialogList list_;
    WSprite* spinner_ = nullptr;
    WSprite* offlinePicture_ = nullptr;
    WButtonSprite* acceptAllButton_ = nullptr;
    LoginGate gate_;
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
