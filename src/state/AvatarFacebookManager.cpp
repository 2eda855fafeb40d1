/*
 * Lets picture nodes wait for avatar files and hands each the path of its file. push_backUrl()
 * answers at once for a known file; otherwise it records a request and gives the URL to the
 * download queue, which later calls serve(). A node waits for one picture at a time, because a new
 * request replaces its old one.
 */
#include "state/AvatarFacebookManager.h"

#include <algorithm>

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
    m->downloads.reset();
    m->requests.clear();
    m->counter = 0;
}

bool AvatarFacebookManager::push_backUrl(engine::Node* node, const std::string& url, Callback callback) {
    if (!node || !WHelper::getInstance()->isNetworked()) return false;
    if (url.empty() || !engine::network::isFetchableScheme(url)) {
        if (callback) callback("");
        return false;
    }
    // The node's earlier request goes first, or a slow older download could replace the newer
    // picture.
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
    // Raised before the path is built, so each queued request of a run gets its own file number,
    // starting with 1.
    ++counter;
    stored::setInt("AVATAR_DOWNLOAD_COUNTER", counter);
    downloads.push(url, PictureFiles::numberedPath("avatar_download_%d.png", counter));
    return true;
}

bool AvatarFacebookManager::push_backId(engine::Node* node, const std::string& socialId, Callback callback) {
    // The social id becomes a URL, so known files and waiting requests are matched by URL for both
    // entry points.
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
    return downloads.knownFile(url, path);
}

bool AvatarFacebookManager::isExit(engine::Node* node) const {
    return std::any_of(requests.begin(), requests.end(),
                       [node](const StructDownloadAvatar& r) { return r.node.get() == node && !r.done; });
}

void AvatarFacebookManager::serve(const std::string& url, const std::string& path) {
    // The matching requests are taken out before the callbacks run, so a callback may ask for
    // another picture without disturbing this loop.
    for (StructDownloadAvatar& r : takeRequestsFor(requests, url)) {
        if (r.callback) r.callback(path);
    }
}
