// One row of the mail box: the sender's picture and name, the message, the kind's icon and the
// accept (or send) and dismiss buttons that answer the mail through the host, once.
#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "state/StructMail.h"
#include "state/WHelper.h"

class AvatarObj;
class WButtonSprite;
class WLabel;
class WSprite;

class ItemMail : public engine::Node {
public:
    static ItemMail* create();

    // Bound by the mail box to its removal of this row; the row itself never runs it.
    std::function<void()> onRemove;

    void setInformation(const StructMail& mail);
    virtual StructMail getStructMail() const { return mail_; }
    // True once accepted; back to false on a dismissal or when the host reports a failure.
    virtual bool getAccepted() const { return accepted_; }
    virtual void setAccepted(bool accepted) { accepted_ = accepted; }
    // Both buttons take touches again: the host could not carry out the answer.
    void reopen();
    // Either button has been used and the host has not answered yet.
    bool isAnswered() const { return answered_; }

    WSprite* getBackground() const { return background_; }
    AvatarObj* getAvatar() const { return avatar_; }
    WLabel* getNameLabel() const { return nameLabel_; }
    WLabel* getMessageLabel() const { return messageLabel_; }
    WSprite* getKindIcon() const { return kindIcon_; }
    WButtonSprite* getAcceptButton() const { return acceptButton_; }
    WButtonSprite* getDismissButton() const { return dismissButton_; }

protected:
    ItemMail() = default;
    bool init() override;

private:
    // One answer per mail: both buttons stop taking touches until the host reports.
    void answer(FacebookRequestMailType type);
    void enableButtons(bool on);

    StructMail mail_;
    bool accepted_ = false;
    bool answered_ = false;
    WSprite* background_ = nullptr;
    AvatarObj* avatar_ = nullptr;
    WLabel* nameLabel_ = nullptr;
    WLabel* messageLabel_ = nullptr;
    WSprite* kindIcon_ = nullptr;
    WButtonSprite* acceptButton_ = nullptr;
    WButtonSprite* dismissButton_ = nullptr;
};
