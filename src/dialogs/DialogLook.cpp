/*
 * Holds the constant look of each dialog box in one table and returns a row by using the
 * enumerator's value as the index. The rows must therefore stand in the order in which DialogBox
 * declares its values; an enumerator inserted in the middle needs its row at the same place. Lists
 * come from two small builders, and a row with empty braces in that column has no list. The table
 * is built on the first lookup and lives until the program ends, so callers may keep the
 * reference.
 */
#include "dialogs/DialogLook.h"

#include <array>

namespace {

using engine::Rect;
using engine::Vec2;

constexpr Vec2 kCentre{0.0f, 0.0f};
// Negative offsets move the button inwards from the panel's top right corner: on a panel of 1000
// by 1200 it stands at (960, 1150).
constexpr Vec2 kCornerClose{-40.0f, -50.0f};

// Makes a vertical list. The position, bounce and forwarding are not parameters and keep the
// struct's defaults, so a list that differs there has to change them afterwards, as storeList()
// does. The culling rectangle is unused when culled is false, which is why such rows pass an empty
// one.
DialogListLook list(float w, float h, float row, float minimum, float x, bool culled, Rect culling) {
    DialogListLook l;
    l.present = true;
    l.viewWidth = w;
    l.viewHeight = h;
    l.rowSize = row;
    l.minimumInner = minimum;
    l.rowX = x;
    l.culled = culled;
    l.culling = culling;
    return l;
}

DialogListLook storeList() {
    // This list scrolls sideways, so 520 is the width of an item and 478.5 its height in the view.
    // A minimum of 0 leaves the view as the lower limit: one item gives a container 900 wide, two
    // give 1040. Culling keeps x from -200 to 1100.
    DialogListLook l = list(900, 900, 520, 0, 478.5f, true, Rect(-200, 0, 1300, 900));
    l.horizontal = true;
    l.position = Vec2(60, 200);
    l.bounce = true;
    // Switches off the scroll view's own listener and has DialogList hand it the touches that
    // begin inside the view.
    l.forwarded = true;
    return l;
}

// Sorted by the enumerator's order.
const std::array<DialogLook, 20>& table() {
    // The values are matched to DialogLook's members by position, so a new member needs its value
    // at the same place in each row. Adding a box also means raising the array size: too many rows
    // do not compile, but too few would leave blank ones at the end, with null picture names.
    static const std::array<DialogLook, 20> rows = {{
        {DialogBox::BoosterItems, "img_purchase_bg.png", true, kCentre, true, true, kCornerClose, false, false,
         false, {}, "txt_booster_items.png", TitlePlace::TopLeft},
        {DialogBox::BuyHeath, "img_invite_bg.png", true, kCentre, true, true, Vec2(-50, 0), false, false, false,
         {}, "txt_buy_heath_conent.png", TitlePlace::None},
        {DialogBox::BuyMoves, "img_lose_bg.png", true, kCentre, true, true, Vec2(-40, -120), false, false, false,
         {}, "txt_buymoves.png", TitlePlace::RibbonLow},
        {DialogBox::Help, "img_box_help_bg.png", false, kCentre, false, true, Vec2(-130, -80), false, false,
         false, list(900, 950, 350, 750, 480, false, Rect()), "txt_help.png", TitlePlace::Top},
        {DialogBox::InappPurchase, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, false, true,
         true, storeList(), "img_purchase_title.png", TitlePlace::TopLeft},
        {DialogBox::IntroGame, "img_lose_bg.png", true, kCentre, true, false, Vec2(), false, false, false, {},
         "txt_mission.png", TitlePlace::RibbonLow},
        {DialogBox::InviteBig, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, true, true, true,
         list(900, 750, 180, 750, 450, true, Rect(0, -200, 900, 1100)), "txt_invitetarget.png",
         TitlePlace::TopLeft},
        {DialogBox::InviteSmall, "img_invite_bg.png", false, kCentre, true, true, Vec2(-40, 0), false, false,
         false, {}, "txt_invitefriends.png", TitlePlace::RibbonHigh},
        {DialogBox::Mail, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, true, true, true,
         list(900, 950, 316.3f, 950, 450, true, Rect(0, -200, 900, 1300)), "txt_mail.png", TitlePlace::TopLeft},
        {DialogBox::MissionMap, "img_purchase_bg.png", true, Vec2(0, 90), true, true, kCornerClose, true, false,
         false, {}, "", TitlePlace::None},
        {DialogBox::NewGame, "img_invite_bg.png", false, kCentre, true, true, Vec2(-40, 0), false, true, false,
         {}, "txt_newgame.png", TitlePlace::RibbonHigh},
        {DialogBox::PauseGame, "img_invite_bg.png", true, kCentre, true, false, Vec2(), false, false, false, {},
         "", TitlePlace::None},
        {DialogBox::PokeFriend, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, true, true,
         true, list(900, 900, 180, 900, 450, true, Rect(0, -200, 900, 1300)), "txt_pokefriends.png",
         TitlePlace::TopLeft},
        {DialogBox::PokeList, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, true, true, false,
         list(900, 950, 180, 950, 450, false, Rect()), "txt_pokelist.png", TitlePlace::TopLeft},
        {DialogBox::QuitLevel, "img_invite_bg.png", true, kCentre, true, false, Vec2(), false, false, false, {},
         "txt_quit_level.png", TitlePlace::RibbonHigh},
        {DialogBox::Result, "img_result_bg.png", true, kCentre, true, true, Vec2(-40, -120), true, false, false,
         {}, "txt_result_win.png", TitlePlace::RibbonLow},
        {DialogBox::SendLive, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, true, true, true,
         list(900, 900, 180, 900, 450, true, Rect(0, -200, 900, 1300)), "txt_sendlives.png",
         TitlePlace::TopLeft},
        {DialogBox::Setting, "img_purchase_bg.png", false, kCentre, true, true, kCornerClose, false, false,
         false, {}, "txt_setting.png", TitlePlace::TopLeft},
        {DialogBox::ThemeSelect, "img_invite_bg.png", false, kCentre, true, true, kCornerClose, false, false,
         false, {}, "txt_changetheme.png", TitlePlace::RibbonHigh},
        {DialogBox::WebContent, "", false, kCentre, false, false, Vec2(), false, false, false, {}, "",
         TitlePlace::None},
    }};
    return rows;
}

}  // namespace

// There is no range check, so the argument must be a declared enumerator. Help has the value 3 and
// gets the fourth row.
const DialogLook& dialogLook(DialogBox box) { return table()[static_cast<std::size_t>(box)]; }
