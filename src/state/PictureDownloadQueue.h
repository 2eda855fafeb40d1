// The download line the picture controllers share: one file at a time into the writable folder,
// and, for the run, which URL became which file.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/network/Downloader.h"

class PictureDownloadQueue {
public:
    // Called on the GL thread with the URL and its file, or "" when the download failed (the
    // partial file is gone by then). The next transfer starts in the posted-functions phase.
    using Finished = std::function<void(const std::string& url, const std::string& path)>;

    explicit PictureDownloadQueue(Finished finished) : finished_(std::move(finished)) {}

    // Queues `url` into `path` and starts it when nothing runs.
    void push(const std::string& url, const std::string& path);
    // A file written for `url` during the run.
    bool knownFile(const std::string& url, std::string& path) const;
    // Nothing queued and no transfer running.
    bool isIdle() const { return !busy_ && queue_.empty(); }
    // A transfer is on the wire and its result has not come back yet (once it has, it waits for
    // the next frame's posted-functions phase).
    bool isAwaitingReply() const {
        return busy_ && downloader_ && downloader_->pendingCount() != 0 && !downloader_->hasResultWaiting();
    }
    // Cancels the transfer and forgets the queue and the files of the run.
    void reset();

private:
    struct Item {
        std::string url;
        std::string path;
    };
    void startNext();
    void onSuccess();
    void onError();
    // Starting the next transfer releases the downloader that is calling back: it waits for the
    // posted-functions phase.
    void startNextLater();

    Finished finished_;
    std::map<std::string, std::string> urlToPath_;
    std::deque<Item> queue_;
    Item inFlight_;
    bool busy_ = false;
    engine::RefPtr<engine::network::Downloader> downloader_;
};

// Removes the requests for `url` (anything with a `url` member) and returns them, the last made
// first.
template <typename Request>
std::vector<Request> takeRequestsFor(std::vector<Request>& requests, const std::string& url) {
    std::vector<Request> taken;
    std::vector<Request> kept;
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) (it->url == url ? taken : kept).push_back(*it);
    requests.assign(kept.rbegin(), kept.rend());
    return taken;
}
