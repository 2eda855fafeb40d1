// The per-box values of the dialog frame: panel picture and scale, title, close button, the
// social parts a box carries and the geometry of its scroll list. One row per box class.
#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

enum class DialogBox {
    BoosterItems,
    BuyHeath,
    BuyMoves,
    Help,
    InappPurchase,
    IntroGame,
    InviteBig,
    InviteSmall,
    Mail,
    MissionMap,
    NewGame,
    PauseGame,
    PokeFriend,
    PokeList,
    QuitLevel,
    Result,
    SendLive,
    Setting,
    ThemeSelect,
    WebContent,
};

// Where a title picture sits: under the top edge of a list panel, or on a ribbon.
enum class TitlePlace { None, Top, TopLeft, RibbonHigh, RibbonLow };

struct DialogListLook {
    bool present = false;
    bool horizontal = false;
    engine::Vec2 position{60.0f, 180.0f};  // of the clip, in the panel's space
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float rowSize = 0.0f;       // height (vertical) or width (horizontal) of one row
    float minimumInner = 0.0f;  // along the scrolling axis; the view's own size still wins
    float rowX = 0.0f;          // across the scrolling axis
    bool culled = false;
    engine::Rect culling;       // in the view's space
    bool bounce = false;
    // The view's own listener is off; a listener on a node under the clip hands it the touches
    // that begin inside the view, after the rows' own buttons were asked.
    bool forwarded = false;
};

struct DialogLook {
    DialogBox box;
    const char* background;  // "" for a box without a panel
    bool scaled;             // panel scaled 0.9
    engine::Vec2 panelPosition;
    bool panelTakesTouches;
    // The close button stands at (w + closeOffset.x, h + closeOffset.y); a box whose own
    // button closes it has none here.
    bool hasCloseButton;
    engine::Vec2 closeOffset;
    bool loginGate;
    bool offlinePicture;
    bool spinner;
    DialogListLook list;
    const char* titleImage;  // "" when the box's title is not a picture
    TitlePlace titlePlace;
};

// The row of `box`; every enumerator has one.
const DialogLook& dialogLook(DialogBox box);
