/*
 * Lists the pokes received, newest on top, while the stored list runs oldest first. A showing
 * rebuilds all rows from the state, whereas changeContent() slips new pokes in above the rows
 * already there and animates the change. Both paths create rows through makeRow(), which inserts
 * at a given index, so the order in list_ matches the order on screen.
 */
#include "dialogs/BoxPokeList.h"

#include <new>

#include "dialogs/ItemPokeFriend.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/ui/ScrollView.h"
#include "state/DatabaseController.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxPokeList* BoxPokeList::create() {
    auto* box = new (std::nothrow) BoxPokeList();
    return engine::autoreleasedOrNull(box, box && box->init());
}

BoxPokeList::~BoxPokeList() { WHelper::getInstance()->loginListener = nullptr; }

bool BoxPokeList::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::PokeList);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    list_.build(this, background_, look.list);
    offlinePicture_ = DialogFrame::addOfflinePicture(background_);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    const Vec2 labelAt(size.x / 2 - 70, size.y / 2 - 3);
    gate_ = DialogFrame::addLoginGate(background_, Vec2(size.x - 230, size.y / 2), &labelAt);
    DialogFrame::refreshLoginGate(gate_, true);
    return true;
}

void BoxPokeList::setVisible(const bool& visible) {
    // The node must be visible before preloadContent() is called, since that returns at once on a
    // hidden box.
    engine::Node::setVisible(visible);
    if (!visible) return;
    DialogFrame::refreshOfflinePicture(offlinePicture_);
    DialogFrame::refreshLoginGate(gate_, true);
    DialogFrame::installLoginListener([this](const bool&) { DialogFrame::refreshLoginGate(gate_, true); });
    preloadContent();
}

// Inserts the row before filling it and returns null if it cannot be created. It sets no position:
// the caller has to lay the row out.
ItemPokeFriend* BoxPokeList::makeRow(const StructPokeMyServer& poke, std::size_t index) {
    ItemPokeFriend* row = ItemPokeFriend::createReceived();
    if (!row) return nullptr;
    list_.insert(index, row);
    row->setInformation(poke);
    return row;
}

void BoxPokeList::preloadContent() {
    if (!isVisible()) return;
    list_.clear();
    // Oldest first in the state; the list shows the newest on top.
    const std::vector<StructPokeMyServer> pokes = DatabaseController::getInstance()->getPokesReceived();
    // Walking backwards and appending turns stored A, B, C into rows C, B, A.
    for (auto it = pokes.rbegin(); it != pokes.rend(); ++it) makeRow(*it, list_.rows().size());
    list_.layout();
}

// Expects the new pokes oldest first, as in the state. An empty batch changes nothing.
void BoxPokeList::changeContent(const std::vector<StructPokeMyServer>& newPokes) {
    engine::ScrollView* scroll = list_.scrollView();
    const std::size_t m = newPokes.size();
    if (m == 0 || !scroll) return;
    // Sized for the rows this box lists, not the state's count: the state's list can be
    // emptied while the box keeps its rows.
    const std::size_t listed = list_.rows().size();
    const float before = scroll->getInnerContainerSize().height;
    const float extent = list_.extentFor(listed + m);
    scroll->setInnerContainerSize(engine::Size(list_.look().viewWidth, extent));
    // Slots are computed from the extent, so a changed height makes the old coordinates stale and
    // rows are set in place directly; with the height unchanged they can slide from where they
    // are. With two new pokes, row 0 goes to slot 2 either way.
    const bool grew = extent != before;
    // Every listed row goes m slots down, whatever the growth, so none stays over a new one.
    for (std::size_t k = 0; k < listed; ++k) {
        engine::Node* row = list_.rows().at(k);
        const Vec2 target = list_.slot(k + m, extent);
        row->stopAllActions();
        if (grew) {
            row->setPosition(target);
        } else {
            row->runAction(engine::MoveTo::create(kSlideStep, target));
        }
    }
    // Newest first: the j-th newest enters one slot above the top and slides to slot j.
    for (std::size_t j = 0; j < m; ++j) {
        // With three new pokes, j = 0 takes newPokes[2], the newest, and puts it at index 0; j = 2
        // takes the oldest and puts it at index 2, just above the former rows.
        ItemPokeFriend* row = makeRow(newPokes[m - 1 - j], j);
        if (!row) continue;
        row->setPosition(Vec2(list_.look().rowX, extent + list_.look().rowSize / 2));
        row->stopAllActions();
        // The time shrinks with depth: of three new rows the top one takes three steps and the
        // lowest one step, so the lowest settles first.
        row->runAction(engine::MoveTo::create(static_cast<float>(m - j) * kSlideStep, list_.slot(j, extent)));
    }
}

std::vector<ItemPokeFriend*> BoxPokeList::rows() const { return list_.rowsAs<ItemPokeFriend>(); }
