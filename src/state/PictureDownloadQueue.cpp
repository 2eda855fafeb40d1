/*
 * Runs the transfers as a loop driven by callbacks. startNext moves the front item to inFlight_,
 * and the downloader answers through onSuccess or onError, which report to finished_ and then post
 * the next start. busy_ stays set from the start until that report is over, so a push from inside
 * finished_ only queues. The callbacks and the posted function capture this, so the queue has to
 * outlive them.
 */
#include "state/PictureDownloadQueue.h"

#include <cstdio>

#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"

void PictureDownloadQueue::push(const std::string& url, const std::string& path) {
    queue_.push_back(Item{url, path});
    startNext();
}

bool PictureDownloadQueue::knownFile(const std::string& url, std::string& path) const {
    const auto it = urlToPath_.find(url);
    if (it == urlToPath_.end()) return false;
    path = it->second;
    return true;
}

void PictureDownloadQueue::reset() {
    if (downloader_) downloader_->cancelAll();
    downloader_ = nullptr;
    urlToPath_.clear();
    queue_.clear();
    inFlight_ = Item();
    busy_ = false;
}

void PictureDownloadQueue::startNext() {
    if (busy_) return;
    std::string known;
    while (!queue_.empty() && knownFile(queue_.front().url, known)) queue_.pop_front();
    if (queue_.empty()) return;
    if (downloader_) downloader_->cancelAll();
    downloader_ = engine::network::Downloader::create();
    if (!downloader_) return;  // out of memory: the item waits for the next start
    inFlight_ = queue_.front();
    queue_.pop_front();
    downloader_->onFileTaskSuccess = [this](const engine::network::DownloadTask&) { onSuccess(); };
    downloader_->onTaskError = [this](const engine::network::DownloadTask&, int, int, const std::string&) {
        onError();
    };
    downloader_->onDataTaskSuccess = [](const engine::network::DownloadTask&, std::vector<unsigned char>&) {};
    // Set before the task starts, so a push made from then on cannot start a second transfer.
    busy_ = true;
    downloader_->startFileTask(inFlight_.url, inFlight_.path);
}

void PictureDownloadQueue::onSuccess() {
    // A copy, because finished_ may call reset, which clears inFlight_ while its strings are still
    // in use.
    const Item done = inFlight_;
    // Recorded before the report, so knownFile already finds the file when finished_ asks.
    urlToPath_[done.url] = done.path;
    if (finished_) finished_(done.url, done.path);
    startNextLater();
}

void PictureDownloadQueue::onError() {
    const Item failed = inFlight_;
    std::remove(failed.path.c_str());
    std::remove((failed.path + ".tmp").c_str());
    if (finished_) finished_(failed.url, "");
    startNextLater();
}

void PictureDownloadQueue::startNextLater() {
    // A push arriving before the posted call may start a transfer at once; the posted startNext
    // then finds busy_ set and returns.
    busy_ = false;
    engine::Director::getInstance()->getScheduler()->postToGLThread([this] { startNext(); });
}
