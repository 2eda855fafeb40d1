// The routines every pop-up box is built from: the panel, title, buttons with their click,
// the close button's generous hit square, the login gate, the offline picture, the spinner and
// the load-on-show request that a quick hide cancels. Boxes call these; there is no base class.
#pragma once

#include <functional>
#include <string>

#include "dialogs/DialogLook.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
}
class WButtonSprite;
class WLabel;
class WSprite;

struct LoginGate {
    WButtonSprite* button = nullptr;
    WLabel* label = nullptr;  // null where a box has the button alone
};

class DialogFrame {
public:
    static constexpr const char* kFont = "Showcard Gothic.ttf";
    static constexpr const char* kClickSound = "snd_button_click.mp3";
    static constexpr const char* kLoginText = "Connect to Facebook & Play with your Friends";
    // The pending load-on-show request runs under this tag on the box.
    static constexpr int kLoadTag = 2;
    static constexpr float kLoadDelay = 0.3f;
    static constexpr float kCloseSquare = 150.0f;

    // The panel of `look`, added to `box` as its first child, centred on the box's origin (or at
    // the row's panel position), scaled and registered for touches as the row says. Null for a
    // box without a panel.
    static WSprite* addPanel(engine::Node* box, const DialogLook& look);
    // A pooled picture added to `parent` at `position` (local z `z`).
    static WSprite* addPicture(engine::Node* parent, const std::string& image, const engine::Vec2& position,
                               int z = 0);
    // A pooled TrueType label in the dialogs' font.
    static WLabel* addLabel(engine::Node* parent, const std::string& text, float fontSize,
                            const engine::Vec2& position, float lineWidth = 0.0f);
    // A button with its press effect whose handler runs `action` and then plays the click.
    static WButtonSprite* addButton(engine::Node* parent, const std::string& image, const engine::Vec2& position,
                                    std::function<void()> action, int effect = 7);
    // A button that runs `*callback` (a box's onClose, onOk, ...) when it is set, then clicks;
    // with `square` its hit area is the 150 x 150 square centred on it. `callback` is a member
    // of the box that owns the button, so it outlives the button's handler.
    static WButtonSprite* addCallbackButton(engine::Node* parent, const std::string& image,
                                            const engine::Vec2& position, std::function<void()>* callback,
                                            bool square, int effect = 7);
    // The close button of `look` on `panel`, running `*onClose`; null for a row without one.
    static WButtonSprite* addCloseButton(engine::Node* panel, const DialogLook& look,
                                         std::function<void()>* onClose);
    // The title picture of `look` (on its ribbon where the row says); null for none.
    static WSprite* addTitle(engine::Node* panel, const DialogLook& look);
    // The ribbon with `title` on it, at `position`.
    static WSprite* addRibbon(engine::Node* panel, const engine::Vec2& position, const std::string& title);

    // Runs a copy of `callback` when it is set: the callback may replace itself while it runs.
    static void runCallback(const std::function<void()>& callback);
    static void playClick();

    // The login button (calling the host's login) and, unless `labelPosition` is null, the label.
    static LoginGate addLoginGate(engine::Node* parent, const engine::Vec2& buttonPosition,
                                  const engine::Vec2* labelPosition);
    // Shows the gate while the player is not logged in (and, when `needsNetwork`, is online).
    static void refreshLoginGate(const LoginGate& gate, bool needsNetwork);
    // The host's single login listener; the last box to install it is the one told.
    static void installLoginListener(std::function<void(const bool& loggedIn)> listener);

    static WSprite* addOfflinePicture(engine::Node* panel);
    static void refreshOfflinePicture(WSprite* picture);
    static WSprite* addSpinner(engine::Node* parent, const engine::Vec2& position);

    // Cancels a pending request and schedules `request` after the load delay under the load tag.
    static void loadOnShow(engine::Node* box, std::function<void()> request);
    static void cancelLoad(engine::Node* box);

    // The node and all its ancestors are visible.
    static bool isShown(const engine::Node* node);
    // Size of the panel in its own space (the box's w and h).
    static engine::Vec2 panelSize(const engine::Node* panel);
};
