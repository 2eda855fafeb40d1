// One friend in a friend-pick list: the row's background, the check box with its mark, the
// friend's picture and name, and the icon of the request shown while the row is selected. The
// check box alone takes (and swallows) taps; the rest of the row lets touches through to the
// list so that a drag there scrolls it. The selection is the check mark's visibility.
#pragma once

#include "engine/scene/Node.h"
#include "state/StructFriendFacebook.h"

class AvatarObj;
class WButtonSprite;
class WLabel;
class WSprite;

class FriendRow : public engine::Node {
public:
    static constexpr float kHeight = 180.0f;

    // What differs between the rows of the three lists.
    struct Look {
        bool pictureFromUrl;     // the friend's picture address; otherwise by social id
        const char* icon;        // "" for none
        bool iconAtRightEdge;    // at (width - its width / 2 - 50, height / 2)
        float iconX;             // otherwise at (iconX, height / 2 + iconDy)
        float iconDy;
    };

    void setInformation(const StructFriendFacebook& info);
    void setSelect(const bool& selected);
    bool isSelect() const;
    virtual StructFriendFacebook getInformation() const;

    WSprite* getBackground() const { return background_; }
    WButtonSprite* getCheckBox() const { return checkBox_; }
    WSprite* getCheckMark() const { return checkMark_; }
    AvatarObj* getAvatar() const { return avatar_; }
    WLabel* getNameLabel() const { return nameLabel_; }
    WSprite* getIcon() const { return icon_; }

protected:
    FriendRow() = default;
    // Builds the row's parts; the row starts with empty strings and unselected.
    bool initRow(const Look& look);

    StructFriendFacebook friend_;
    WSprite* background_ = nullptr;
    AvatarObj* avatar_ = nullptr;
    WLabel* nameLabel_ = nullptr;
    WSprite* checkMark_ = nullptr;
    WButtonSprite* checkBox_ = nullptr;
    WSprite* icon_ = nullptr;

private:
    bool pictureFromUrl_ = false;
};
