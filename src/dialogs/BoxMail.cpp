/*
 * Shows the waiting mails as rows and keeps the list in step with the answers given to them.
 * Showing the box empties the list and requests the mails, and the reply becomes one ItemMail row
 * per mail. Results arrive through the listener slot in WHelper, are matched to a row by request
 * id, and on success credit a life where due and remove the row. A removal takes the row out of
 * list_ at once, while the container's height follows only after the slide has ended. A fill is
 * refused while rows are listed, so clearing must come before a new request.
 */
#include "dialogs/BoxMail.h"

#include <algorithm>
#include <new>

#include "dialogs/ItemMail.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/ui/ScrollView.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

bool givesLife(const StructMail& mail) {
    return mail.kind == "get_live_from_friend" || mail.kind == "send_live_to_friend";
}

void refreshMapBadges() { callHook(StateHooks::get().updateForNumberMap); }

}  // namespace

BoxMail* BoxMail::create() {
    auto* box = new (std::nothrow) BoxMail();
    BoxMail* made = engine::autoreleasedOrNull(box, box && box->init());
    // Per-frame updates start only for a box whose init() succeeded; they drive the culling in
    // update().
    if (made) made->scheduleFrameUpdate();
    return made;
}

// The listeners capture a raw this and sit in singletons that do not belong to the box, so the
// slots are emptied before its memory goes.
BoxMail::~BoxMail() {
    WHelper* helper = WHelper::getInstance();
    helper->mailActionListener = nullptr;
    helper->loginListener = nullptr;
    DatabaseController::getInstance()->listenerMail = nullptr;
}

bool BoxMail::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::Mail);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    list_.build(this, background_, look.list);
    // The spinner is placed by list_.centre(), so the list has to be built first.
    spinner_ = DialogFrame::addSpinner(background_, list_.centre());
    offlinePicture_ = DialogFrame::addOfflinePicture(background_);
    // Built as the design has it, with no handler: it never shows.
    acceptAllButton_ = DialogFrame::addButton(background_, "btn_acceptall.png", Vec2(size.x / 2, 85), nullptr);
    if (acceptAllButton_) acceptAllButton_->setVisible(false);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    const Vec2 labelAt(size.x / 2 - 70, size.y / 2 - 3);
    gate_ = DialogFrame::addLoginGate(background_, Vec2(size.x - 230, size.y / 2), &labelAt);
    DialogFrame::refreshLoginGate(gate_, true);
    WHelper::getInstance()->mailActionListener = [this](const std::string& id, const bool& ok, const int& sign) {
        callbackActionMail(id, ok, sign);
    };
    return true;
}

void BoxMail::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    // Runs on hide as well as on show, ahead of the early return, so that each change of
    // visibility starts by dropping a load still pending for this box.
    DialogFrame::cancelLoad(this);
    if (!visible) return;
    WHelper* helper = WHelper::getInstance();
    // The spinner turns only when the player is both online and logged in; in other cases it is
    // hidden.
    showProcess(helper->isNetworked() && helper->isFacebookLogined());
    DialogFrame::refreshOfflinePicture(offlinePicture_);
    // This is what lets the next reply in: preloadListMail() ignores mails as long as one row is
    // left from the previous showing.
    list_.clear();
    if (acceptAllButton_) acceptAllButton_->setVisible(false);
    DialogFrame::refreshLoginGate(gate_, true);
    // A login may come while the box is hidden. The gate is refreshed even then, but mails are
    // requested only if the box is on screen.
    DialogFrame::installLoginListener([this](const bool&) {
        DialogFrame::refreshLoginGate(gate_, true);
        if (DialogFrame::isShown(this)) DialogFrame::loadOnShow(this, [this] { requestMails(); });
    });
    DialogFrame::loadOnShow(this, [this] { requestMails(); });
}

void BoxMail::requestMails() {
    DatabaseController::getInstance()->preloadMail(
        [this](const std::vector<StructMail>& mails) { preloadListMail(mails); });
}

void BoxMail::showProcess(const bool& show) {
    if (spinner_) spinner_->setVisible(show);
}

// Turns one reply into rows. A reply that finds the box hidden is dropped. An empty reply leaves
// no rows, so a later one can still fill the list.
void BoxMail::preloadListMail(const std::vector<StructMail>& mails) {
    // The first fill after a showing wins.
    if (!isVisible() || !list_.rows().empty()) return;
    list_.clear();
    showProcess(false);
    for (const StructMail& mail : mails) {
        ItemMail* row = ItemMail::create();
        // A row that cannot be created is skipped, and the other mails are still listed.
        if (!row) continue;
        list_.add(row);
        row->setInformation(mail);
        row->onRemove = [this, row] { removeItem(row); };
    }
    // Placed once after the loop, when the final number of rows is known, then culled at once
    // instead of waiting for the next frame.
    list_.layout();
    list_.cull();
    if (acceptAllButton_) acceptAllButton_->setVisible(false);
    refreshMapBadges();
    if (TopLayer* top = TopLayer::existingInstance()) top->updateInformation();
}


// Handles the result of one answered mail. An id with no row, for example because the list was
// refilled meanwhile, only refreshes the badges. A repeated success for the same mail also ends
// there, because the first one took the row out, so a life is not credited twice.
void BoxMail::callbackActionMail(const std::string& mailId, const bool& ok, const int&) {
    ItemMail* found = nullptr;
    for (ItemMail* row : rows()) {
        if (row->getStructMail().requestId == mailId) {
            found = row;
            break;
        }
    }
    if (!found) {
        refreshMapBadges();
        return;
    }
    if (!ok) {
        // The mail is still the host's to answer: the row stays and may be answered again.
        headsup::report("mail", "failed " + mailId);
        // The flag is reset because the success path reads it: without this, accepting in vain and
        // then declining could still credit a life.
        found->setAccepted(false);
        found->reopen();
        refreshMapBadges();
        return;
    }
    // Both conditions must hold: an accepted "get_live_from_friend" adds one life, while the same
    // mail declined, or an accepted mail of another kind, adds none.
    const bool life = found->getAccepted() && givesLife(found->getStructMail());
    headsup::report("mail", "done " + mailId + (life ? " +1 life" : ""));
    if (life) DatabaseController::getInstance()->addHeath();
    engine::RefPtr<ItemMail> keep(found);
    removeItem(found);
    refreshMapBadges();
}

void BoxMail::removeItem(ItemMail* row) {
    engine::ScrollView* scroll = list_.scrollView();
    // A row no longer listed is ignored, so a second call for a row already sliding out has no
    // effect.
    if (!row || !scroll || !list_.rows().contains(row)) return;
    DialogFrame::playClick();
    const Vec2 before = scroll->getInnerContainerPosition();
    // Read before the removal, since afterwards front() is a different row.
    const bool wasFirst = list_.rows().front() == row;
    // The row leaves the list at once and slides out of view; the next fill takes it away.
    engine::RefPtr<ItemMail> keep(row);
    // The row must leave the list before the extent and slots below are computed, so that they
    // count only the remaining rows.
    list_.remove(row);
    row->stopAllActions();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    row->runAction(engine::MoveBy::create(kRemoveSeconds, Vec2(width, 0)));

    // A removal within 0.3 s of the previous one replaces the pending resize. One resize then
    // runs, and it reads the row count at that moment.
    scroll->stopActionByTag(kResizeTag);
    engine::Action* resize = engine::Sequence::create(engine::DelayTime::create(kRemoveSeconds),
                                                      engine::CallFunc::create([this] { updateHeight(); }));
    if (resize) {
        resize->setTag(kResizeTag);
        scroll->runAction(resize);
    }

    const auto& rows = list_.rows();
    // The rows head for slots of the smaller extent while the container still has its old height:
    // with six rows and one removed, the targets come from extentFor(5).
    const float extent = list_.extentFor(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        engine::Node* other = rows.at(k);
        // A slide left over from an earlier removal would pull the row towards an outdated slot.
        other->stopAllActions();
        other->runAction(engine::MoveTo::create(kRemoveSeconds, list_.slot(k, extent)));
    }

    if (rows.size() <= kShortList) {
        scroll->jumpToTop();
    } else if (!wasFirst) {
        // With more than four rows left, y = -500 becomes -160, while exactly 0 stays 0. If the
        // first row was removed, the position is left alone.
        list_.setInnerPosition(Vec2(before.x, before.y != 0.0f ? before.y + kRemoveLift : 0.0f));
    }
    refreshMapBadges();
}

void BoxMail::updateHeight() {
    engine::ScrollView* scroll = list_.scrollView();
    if (!scroll) return;
    // The engine keeps the top edge on a resize, which would shift rows that have settled:
    // the container stays where the player sees it, within the new bounds.
    const Vec2 before = scroll->getInnerContainerPosition();
    const engine::Size inner = scroll->getInnerContainerSize();
    scroll->setInnerContainerSize(engine::Size(inner.width, list_.extentFor(list_.rows().size())));
    list_.setInnerPosition(before);
}

void BoxMail::update(float) { list_.cull(); }

std::vector<ItemMail*> BoxMail::rows() const { return list_.rowsAs<ItemMail>(); }
