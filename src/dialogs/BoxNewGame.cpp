/*
 * Shows one promotion record: a text, a picture and a play button that opens a web link. Showing
 * the box hides the button and requests the record, and setInformation() then fills the parts and
 * decides whether the button comes back. The link passes through link_, which holds either an
 * address that passed the check or nothing, and openLink() reads it at the tap.
 */
#include "dialogs/BoxNewGame.h"

#include <cctype>
#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/web/UrlCheck.h"
#include "scenes/HeadsUpEvents.h"
#include "state/DatabaseController.h"
#include "state/DownloadImageController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

// The picture downloader's spinner style of this box.
constexpr int kPictureStyle = 2;
constexpr std::size_t kSchemeLimit = 16;

// The scheme of a refused link, for the log: the link itself comes from the server and is not
// repeated. Anything that is not a plain scheme reads "(none)".
std::string schemeOf(const std::string& link) {
    const std::size_t colon = link.find(':');
    if (colon == std::string::npos || colon == 0 || colon > kSchemeLimit) return "(none)";
    for (std::size_t i = 0; i < colon; ++i) {
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const unsigned char c = static_cast<unsigned char>(link[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "(none)";
    }
    return link.substr(0, colon);
}

}  // namespace

BoxNewGame* BoxNewGame::create() {
    auto* box = new (std::nothrow) BoxNewGame();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxNewGame::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::NewGame);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    offlinePicture_ = DialogFrame::addOfflinePicture(background_);
    title_ = DialogFrame::addTitle(background_, look);
    picture_ = DialogFrame::addPicture(background_, "img_newsgame_demo.png", Vec2(size.x / 2, size.y / 2 + 50));
    if (picture_) picture_->setVisible(false);
    contentLabel_ = DialogFrame::addLabel(background_, "", 30, Vec2(size.x / 2, size.y / 2 - 300), 750);
    if (contentLabel_) contentLabel_->setOpacity(0);
    // The handler looks up link_ when tapped, so a new record needs no new handler.
    playButton_ = DialogFrame::addButton(background_, "btn_play.png", Vec2(size.x / 2, 85), [this] { openLink(); });
    if (playButton_) playButton_->setVisible(false);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    DialogFrame::refreshOfflinePicture(offlinePicture_);
    return true;
}

void BoxNewGame::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    DialogFrame::cancelLoad(this);
    if (!visible) return;
    // Hidden again at each showing, so the button of an earlier record is not offered while the
    // new one loads.
    if (playButton_) playButton_->setVisible(false);
    DialogFrame::refreshOfflinePicture(offlinePicture_);
    DialogFrame::loadOnShow(this, [this] {
        DatabaseController::getInstance()->preloadNewGame([this](const StructNewGame& game) { setInformation(game); });
    });
}

void BoxNewGame::setInformation(const StructNewGame& game) {
    if (contentLabel_) {
        // A fade still running from an earlier record would go on changing the opacity set below.
        contentLabel_->stopAllActions();
        contentLabel_->setString(game.content);
        contentLabel_->setOpacity(game.content.empty() ? 0 : 255);
        contentLabel_->runAction(engine::FadeTo::create(kContentFade, 255));
    }
    // A link from the server is offered only as a plain web page; anything else is no link.
    const bool openable = engine::isOpenableUrl(game.link);
    if (!openable && !game.link.empty()) engine::log("promotion link refused: scheme %s", schemeOf(game.link).c_str());
    // A refused link also erases the previous one, so openLink() cannot open the address of an
    // older record.
    link_ = openable ? game.link : std::string();
    if (playButton_) playButton_->setVisible(openable);
    if (!picture_) return;
    // A record without a name counts as having no picture: the old texture is dropped and no
    // download starts.
    if (game.name.empty()) {
        picture_->clearTexture();
        return;
    }
    DownloadImageController::getInstance()->downloadImage(picture_, kPictureStyle, game.image);
    picture_->setVisible(true);
}

void BoxNewGame::openLink() const {
    engine::Application* application = engine::Application::getInstance();
    if (!application || link_.empty()) return;
    // The report is sent only when the platform accepted the address.
    if (application->openURL(link_)) headsup::report("web", "open " + link_);
}
