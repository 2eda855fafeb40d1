// One toast card: a picture (the sender's avatar or an icon), a coloured first line and a
// second line, on the card's background. The card is a plain node; its parts are pooled and go
// back with it.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class AvatarObj;
class WLabel;
class WSprite;

class ItemPokeNotify : public engine::Node {
public:
    // Action tag of the card's fades.
    static constexpr int FADE_TAG = 1;

    static ItemPokeNotify* create(const std::string& socialId, const std::string& text);

    // Replaces the icon (the old one goes back to its pool) and puts it where the avatar is.
    void createIcon(const std::string& image);
    // Fades every part in from 0 (show) or out from 255 over `seconds`.
    void setVisibleEffect(const bool& show, const float& seconds);

    WSprite* background = nullptr;
    AvatarObj* avatar = nullptr;
    WLabel* textLabel = nullptr;
    WLabel* subLabel = nullptr;
    WSprite* icon = nullptr;

protected:
    ItemPokeNotify() = default;
    bool init(const std::string& socialId, const std::string& text);
};
