// The avatar widget: a placeholder, the downloaded picture scaled to 110 x 110 points, a
// spinner while a download is pending and a border.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class WSprite;

class AvatarObj : public engine::Node {
public:
    static AvatarObj* create();
    ~AvatarObj() override;

    bool init() override;
    void onExit() override;

    void setAvatarUrl(const std::string& url);
    void setAvatarFacebook(const std::string& socialId);
    // Hides the spinner; the picture changes at the next pass of the GL thread's posted functions.
    void changeContent(const std::string& path);
    void clearAvatar();
    void setVisibleBorder(const bool& visible);

    WSprite* getPlaceholder() const { return placeholder; }
    WSprite* getPicture() const { return picture; }
    WSprite* getSpinner() const { return spinner; }
    WSprite* getBorder() const { return border; }

private:
    AvatarObj() = default;
    void showSpinner(bool waiting);

    // The four sprites are this node's children, made in init(): the child list holds their
    // references and these pointers only borrow them, so nothing here releases them. A pointer
    // stays valid for the node's life, because every pooled node lives for the whole run, but it
    // shows this widget only while the sprite is still its child (until the pools take the
    // widget's subtree back).
    WSprite* placeholder = nullptr;
    WSprite* picture = nullptr;
    WSprite* spinner = nullptr;
    WSprite* border = nullptr;
};
