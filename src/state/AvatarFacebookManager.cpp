#include "state/AvatarFacebookManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/network/Transfer.h"
#include "state/DatabaseController.h"
#include "state/PictureFiles.h"
#include "state/ServerProtocol.h"
#include "state/StoredSettings.h"
#include "state/WHelper.h"

AvatarFacebookManager* AvatarFacebookManager::getInstance() {
    static AvatarFacebookManager* instance = new AvatarFacebookManager();
    return instance;
}

AvatarFacebookManager::AvatarFacebookManager() {
    DatabaseController::getInstance()->preloadAvatar("", [](const std::string&, const std::string&) {});
}

void AvatarFacebookManager::resetForTests() {
    AvatarFacebookManager* m = getInstance();
    if (m->downloader_) m->downloader_->cancelAll();
    m->downloader_ = nullptr;
    m->urlToPath.clear();
    m->requests.clear();
    m->queue.clear();
    m->inFlight_ = StructDownloadAvatar();
    m->busy = false;
    m->counter = 0;
}

bool AvatarFacebookManager::push_backUrl(engine::Node* node, const std::string& url, Callback callback) {
    if (!node || !WHelper::getInstance()->isNetworked()) return false;
    if (url.empty() || !engine::network::isFetchableScheme(url)) {
        if (callback) callback("");
        return false;
    }
    earseNode(node);
    std::string path;
    if (isDownloaded(url, path)) {
        if (callback) callback(path);
        return false;
    }
    StructDownloadAvatar request;
    request.node = node;
    request.url = url;
    request.callback = std::move(callback);
    requests.push_back(request);
    ++counter;
    stored::setInt("AVATAR_DOWNLOAD_COUNTER", counter);
    StructDownloadAvatar item;
    item.url = url;
    item.path = PictureFiles::numberedPath("avatar_download_%d.png", counter);
    queue.push_back(item);
    _deattack();
    return true;
}

bool AvatarFacebookManager::push_backId(engine::Node* node, const std::string& socialId, Callback callback) {
    return push_backUrl(node,
                        ServerProtocol::requestPrefix() + ServerProtocol::avatarRequest(socialId),
                        std::move(callback));
}

void AvatarFacebookManager::earseNode(engine::Node* node) {
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [node](const StructDownloadAvatar& r) { return r.node.get() == node; }),
                   requests.end());
}

bool AvatarFacebookManager::isDownloaded(const std::string& url, std::string& path) const {
    const auto it = urlToPath.find(url);
    if (it != urlToPath.end()) {
        path = it->second;
        return true;
    }
    for (const StructDownloadAvatar& r : requests) {
        if (r.url == url && r.done) {
            path = r.path;
            return true;
        }
    }
    return false;
}

bool AvatarFacebookManager::isExit(engine::Node* node) const {
    return std::any_of(requests.begin(), requests.end(),
                       [node](const StructDownloadAvatar& r) { return r.node.get() == node && !r.done; });
}

void AvatarFacebookManager::_deattack() {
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

void AvatarFacebookManager::serve(const std::string& url, const std::string& path) {
    std::vector<StructDownloadAvatar> waiting;
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->url == url) waiting.push_back(*it);
    }
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [&url](const StructDownloadAvatar& r) { return r.url == url; }),
                   requests.end());
    for (StructDownloadAvatar& r : waiting) {
        if (r.callback) r.callback(path);
    }
}

// Starting the next transfer releases the downloader that is calling back: it waits for the
// posted-functions phase.
void AvatarFacebookManager::startNextLater() {
    busy = false;
    engine::Director::getInstance()->getScheduler()->postToGLThread([this] { _deattack(); });
}

void AvatarFacebookManager::onFileTaskSuccess(const engine::network::DownloadTask&) {
    urlToPath[inFlight_.url] = inFlight_.path;
    serve(inFlight_.url, inFlight_.path);
    startNextLater();
}

void AvatarFacebookManager::onTaskError(const engine::network::DownloadTask&, int, int, const std::string&) {
    std::remove(inFlight_.path.c_str());
    std::remove((inFlight_.path + ".tmp").c_str());
    serve(inFlight_.url, "");
    startNextLater();
}
