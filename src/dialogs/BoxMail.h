// The mail box: received lives and requests, accepted one by one or all at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "state/StructMail.h"

class WButtonSprite;
class WSprite;
class ItemMail;

class BoxMail : public engine::Node {
public:
    static BoxMail* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void showProcess(const bool& show);
    void preloadListMail(const std::vector<StructMail>& mails);
    void removeItem(ItemMail* row);
    void updateHeight();
    void callbackActionMail(const std::string& mailId, const bool& ok, const int& sign);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxMail() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
