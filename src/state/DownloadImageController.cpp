/*
 * Puts pictures from URLs on sprites. A picture that is already on file goes straight to setFrame;
 * otherwise the sprite is hidden behind a spinner, a request is recorded and the URL joins the
 * download queue. When the queue reports a finished file, serve takes out the requests for that
 * URL and sends their sprites through the same setFrame. The request list links both halves:
 * isExit looks there for a waiting sprite, and earseImage removes a sprite from it.
 */
#include "state/DownloadImageController.h"

#include <algorithm>

#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/actions/Sequence.h"
#include "engine/network/Transfer.h"
#include "state/PictureFiles.h"
#include "state/StoredSettings.h"
#include "state/WHelper.h"

namespace {

constexpr int kSpinnerTag = 9999;
constexpr float kFade = 0.2f;

}  // namespace

// Created on the first call and never deleted, so no destructor runs at program exit to release
// the sprites held by open requests.
DownloadImageController* DownloadImageController::getInstance() {
    static DownloadImageController* instance = new DownloadImageController();
    return instance;
}

void DownloadImageController::resetForTests() {
    DownloadImageController* c = getInstance();
    c->downloads.reset();
    c->requests.clear();
    c->counter = 0;
}

void DownloadImageController::downloadImage(WSprite* sprite, const int& style, const std::string& url) {
    if (!sprite || url.empty() || !WHelper::getInstance()->isNetworked()) return;
    if (!engine::network::isFetchableScheme(url)) return;
    std::string path;
    if (isDownloaded(url, path)) {
        setFrame(sprite, path);
        return;
    }
    // A sprite has at most one open request. While it waits, a further call for it is ignored,
    // even with another URL, unless that picture is already on file.
    if (isExit(sprite)) return;

    auto* spinner = dynamic_cast<WSprite*>(sprite->getChildByTag(kSpinnerTag));
    if (!spinner) {
        spinner = WSprite::create("");
        const engine::Size size = sprite->getContentSize();
        spinner->setPosition(size.width / 2, size.height / 2);
        sprite->addChild(spinner, kSpinnerTag, kSpinnerTag);
    }
    // The spinner stays a child after setFrame has faded it out, and is found again by its tag. A
    // fade still running has to stop first, or it would pull the opacity set below back to 0.
    spinner->stopAllActions();
    sprite->setOpacity(0);
    spinner->setOpacity(255);
    spinner->setLocalZOrder(kSpinnerTag);
    PictureFiles::runLoadingAnimation(spinner, style == 1 ? "img_load_1_%d.png" : "img_load_2_%d.png");
    const engine::Size own = sprite->getContentSize();
    const engine::Size spin = spinner->getContentSize();
    float scale = 0;
    // Half of the largest scale at which the spinner fits. A 100 by 80 sprite with a 50 by 50
    // spinner gives min(2, 1.6) / 2 = 0.8, so it is drawn 40 wide. A spinner without a size keeps
    // scale 0, which avoids dividing by zero.
    if (spin.width > 0 && spin.height > 0) scale = std::min(own.width / spin.width, own.height / spin.height) / 2;
    spinner->setScale(scale);

    StructDownloadImage request;
    request.target = sprite;
    request.spinner = spinner;
    request.url = url;
    // Recorded before the URL is pushed, so serve finds the sprite however early the queue reports
    // the file.
    requests.push_back(request);
    ++counter;
    stored::setInt("IMAGE_DOWNLOAD_COUNTER", counter);
    downloads.push(url, PictureFiles::numberedPath("img_download_%d.png", counter));
}

// Removes only the request and its references to the sprite and spinner. The queued download is
// not cancelled; when it ends, serve has nothing to do for this node.
void DownloadImageController::earseImage(engine::Node* node) {
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [node](const StructDownloadImage& r) { return r.target.get() == node; }),
                   requests.end());
}

void DownloadImageController::setFrame(WSprite* sprite, const std::string& path) {
    if (!sprite) return;
    if (engine::Node* spinner = sprite->getChildByTag(kSpinnerTag)) {
        spinner->stopAllActions();
        spinner->runAction(engine::FadeTo::create(kFade, 0));
    }
    // The action dies with the sprite, so it never shows a file on a freed one.
    sprite->runAction(engine::Sequence::create(engine::FadeTo::create(kFade, 255),
                                               engine::CallFunc::create([sprite, path] {
                                                   sprite->setFrame(path, true);
                                               })));
}

bool DownloadImageController::isDownloaded(const std::string& url, std::string& path) const {
    return downloads.knownFile(url, path);
}

bool DownloadImageController::isExit(engine::Node* node) const {
    return std::any_of(requests.begin(), requests.end(),
                       [node](const StructDownloadImage& r) { return r.target.get() == node; });
}

void DownloadImageController::serve(const std::string& url, const std::string& path) {
    // The requests leave the list before a sprite is touched. Two sprites waiting for one URL are
    // both filled by a single report.
    for (StructDownloadImage& r : takeRequestsFor(requests, url)) {
        WSprite* sprite = r.target.get();
        // Queued as an action of the sprite, so the raw pointer is not used after the sprite is
        // gone, even though the request's own reference ends with this loop.
        sprite->runAction(engine::CallFunc::create([this, sprite, path] { setFrame(sprite, path); }));
    }
}
