/*
 * Shows an avatar in four stacked sprites and swaps the picture when its file arrives. The setters
 * register the picture sprite with AvatarFacebookManager, whose callback leads to changeContent(),
 * which posts the texture change to the GL thread. That callback captures the widget without
 * holding it, so onExit() and the destructor must withdraw the request.
 */
#include "state/AvatarObj.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "state/AvatarFacebookManager.h"
#include "state/PictureFiles.h"
#include "toolkit/WSprite.h"

namespace {

constexpr float kPictureSide = 110.0f;

}  // namespace

AvatarObj* AvatarObj::create() {
    auto* avatar = new (std::nothrow) AvatarObj();
    return engine::autoreleasedOrNull(avatar, avatar && avatar->init());
}

AvatarObj::~AvatarObj() {
    // A widget freed without leaving a scene must not be called back either.
    if (picture) AvatarFacebookManager::getInstance()->earseNode(picture);
}

bool AvatarObj::init() {
    if (!engine::Node::init()) return false;
    placeholder = WSprite::create("img_avatar_load_1.png");
    picture = WSprite::create("");
    spinner = WSprite::create("");
    border = WSprite::create("img_avatar_border.png");
    // Nothing is added until all four sprites exist; the order of adding then puts the picture
    // over the placeholder and the border on top.
    if (!placeholder || !picture || !spinner || !border) return false;
    addChild(placeholder);
    addChild(picture);
    PictureFiles::runLoadingAnimation(spinner, "img_load_1_%d.png");
    spinner->setScale(0.8f);
    spinner->setVisible(false);
    addChild(spinner);
    addChild(border);
    return true;
}

void AvatarObj::onExit() {
    AvatarFacebookManager::getInstance()->earseNode(picture);
    engine::Node::onExit();
}

void AvatarObj::showSpinner(bool waiting) { spinner->setVisible(waiting); }

void AvatarObj::setAvatarUrl(const std::string& url) {
    if (url.empty()) return;
    // For a known file the callback runs inside this call and the result is false, so the spinner
    // stays hidden; only a real wait shows it.
    showSpinner(AvatarFacebookManager::getInstance()->push_backUrl(
        picture, url, [this](const std::string& path) { changeContent(path); }));
}

void AvatarObj::setAvatarFacebook(const std::string& socialId) {
    if (socialId.empty()) return;
    showSpinner(AvatarFacebookManager::getInstance()->push_backId(
        picture, socialId, [this](const std::string& path) { changeContent(path); }));
}

void AvatarObj::changeContent(const std::string& path) {
    spinner->setVisible(false);
    // The posted change holds the widget: it may be freed before the change runs.
    engine::RefPtr<AvatarObj> self(this);
    engine::Director::getInstance()->getScheduler()->postToGLThread([self, path] {
        WSprite* shown = self->picture;
        if (path.empty()) return;  // a failed download keeps what the picture shows
        shown->setFrame(path, true);
        const engine::Size size = shown->getContentSize();
        if (size.width > 0 && size.height > 0) {
            // Each axis is scaled by itself, so the picture fills the square whatever its shape:
            // 200 x 100 gets 0.55 and 1.1. The size test above keeps a zero side out of the
            // division.
            shown->setScale(kPictureSide / size.width, kPictureSide / size.height);
        }
    });
}

void AvatarObj::clearAvatar() {
    placeholder->setFrame("img_avatar_load_1.png", true);
    // With the picture's texture gone, the placeholder beneath it shows again.
    picture->clearTexture();
}

void AvatarObj::setVisibleBorder(const bool& visible) { border->setVisible(visible); }
