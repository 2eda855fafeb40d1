#include "state/DownloadImageController.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/network/Transfer.h"
#include "state/PictureFiles.h"
#include "state/StoredSettings.h"
#include "state/WHelper.h"

namespace {

constexpr int kSpinnerTag = 9999;
constexpr float kFade = 0.2f;

}  // namespace

DownloadImageController* DownloadImageController::getInstance() {
    static DownloadImageController* instance = new DownloadImageController();
    return instance;
}

void DownloadImageController::resetForTests() {
    DownloadImageController* c = getInstance();
    if (c->downloader_) c->downloader_->cancelAll();
    c->downloader_ = nullptr;
    c->urlToPath.clear();
    c->requests.clear();
    c->queue.clear();
    c->inFlight_ = StructDownloadImage();
    c->busy = false;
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
    if (isExit(sprite)) return;

    auto* spinner = dynamic_cast<WSprite*>(sprite->getChildByTag(kSpinnerTag));
    if (!spinner) {
        spinner = WSprite::create("");
        const engine::Size size = sprite->getContentSize();
        spinner->setPosition(size.width / 2, size.height / 2);
        sprite->addChild(spinner, kSpinnerTag, kSpinnerTag);
    }
    spinner->stopAllActions();
    sprite->setOpacity(0);
    spinner->setOpacity(255);
    spinner->setLocalZOrder(kSpinnerTag);
    PictureFiles::runLoadingAnimation(spinner, style == 1 ? "img_load_1_%d.png" : "img_load_2_%d.png");
    const engine::Size own = sprite->getContentSize();
    const engine::Size spin = spinner->getContentSize();
    float scale = 0;
    if (spin.width > 0 && spin.height > 0) scale = std::min(own.width / spin.width, own.height / spin.height) / 2;
    spinner->setScale(scale);

    StructDownloadImage request;
    request.target = sprite;
    request.spinner = spinner;
    request.url = url;
    requests.push_back(request);
    ++counter;
    stored::setInt("IMAGE_DOWNLOAD_COUNTER", counter);
    StructDownloadImage item;
    item.url = url;
    item.path = PictureFiles::numberedPath("img_download_%d.png", counter);
    queue.push_back(item);
    _deattack();
}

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
    const auto it = urlToPath.find(url);
    if (it != urlToPath.end()) {
        path = it->second;
        return true;
    }
    for (const StructDownloadImage& r : requests) {
        if (r.url == url && !r.path.empty()) {
            path = r.path;
            return true;
        }
    }
    return false;
}

bool DownloadImageController::isExit(engine::Node* node) const {
    return std::any_of(requests.begin(), requests.end(),
                       [node](const StructDownloadImage& r) { return r.target.get() == node; });
}

void DownloadImageController::_deattack() {
    if (busy) return;
    std::string known;
    while (!queue.empty() && isDownloaded(queue.front().url, known)) queue.pop_front();
    if (queue.empty()) return;
    inFlight_ = queue.front();
    queue.pop_front();
    if (downloader_) downloader_->cancelAll();
    downloader_ = engine::network::Downloader::create();
    downloader_->onFileTaskSuccess = [this](const engine::network::DownloadTask& t) { onFileTaskSuccess(t); };
    downloader_->onTaskError = [this](const engine::network::DownloadTask& t, int code, int internal,
                                      const std::string& text) { onTaskError(t, code, internal, text); };
    downloader_->onDataTaskSuccess = [](const engine::network::DownloadTask&, std::vector<unsigned char>&) {};
    busy = true;
    downloader_->startFileTask(inFlight_.url, inFlight_.path);
}

void DownloadImageController::serve(const std::string& url, const std::string& path) {
    std::vector<StructDownloadImage> waiting;
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->url == url) waiting.push_back(*it);
    }
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [&url](const StructDownloadImage& r) { return r.url == url; }),
                   requests.end());
    for (StructDownloadImage& r : waiting) {
        WSprite* sprite = r.target.get();
        sprite->runAction(engine::CallFunc::create([this, sprite, path] { setFrame(sprite, path); }));
    }
    busy = false;
    // Starting the next transfer releases the downloader that is calling back.
    engine::Director::getInstance()->getScheduler()->postToGLThread([this] { _deattack(); });
}

void DownloadImageController::onFileTaskSuccess(const engine::network::DownloadTask&) {
    urlToPath[inFlight_.url] = inFlight_.path;
    serve(inFlight_.url, inFlight_.path);
}

void DownloadImageController::onTaskError(const engine::network::DownloadTask&, int, int, const std::string&) {
    std::remove(inFlight_.path.c_str());
    std::remove((inFlight_.path + ".tmp").c_str());
    serve(inFlight_.url, "");
}
