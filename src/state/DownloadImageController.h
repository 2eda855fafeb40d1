// Downloads pictures for plain sprites (offer rows, the cross-promotion dialog) into the
// writable folder, one file at a time, with a spinner on the waiting sprite. Sprites given
// back to the pools must be forgotten with earseImage (the root node's cleaned-nodes hook).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/network/Downloader.h"
#include "toolkit/WSprite.h"

struct StructDownloadImage {
    engine::RefPtr<WSprite> target;   // the sprite to fill (none for queue items)
    engine::RefPtr<WSprite> spinner;  // its waiting animation (tag 9999)
    std::string url;
    std::string path;
};

class DownloadImageController {
public:
    static DownloadImageController* getInstance();

    // Style 1 and 2 choose the spinner's frames. Offline, without a sprite, with an empty URL or
    // one that is not http or https: nothing (the sprite keeps what it shows).
    void downloadImage(WSprite* sprite, const int& style, const std::string& url);
    // Forgets every request of that node.
    void earseImage(engine::Node* node);
    // The spinner fades out and the sprite in over 0.2 s, then the sprite shows the file.
    void setFrame(WSprite* sprite, const std::string& path);

    bool isDownloaded(const std::string& url, std::string& path) const;
    bool isExit(engine::Node* node) const;
    int getCounter() const { return counter; }
    // Nothing queued and no transfer running.
    bool isIdle() const { return !busy && queue.empty(); }

    static void resetForTests();

private:
    DownloadImageController() = default;
    void _deattack();
    void onFileTaskSuccess(const engine::network::DownloadTask& task);
    void onTaskError(const engine::network::DownloadTask& task, int errorCode, int internalCode,
                     const std::string& errorText);
    void serve(const std::string& url, const std::string& path);

    std::map<std::string, std::string> urlToPath;
    std::vector<StructDownloadImage> requests;
    std::deque<StructDownloadImage> queue;
    bool busy = false;
    engine::RefPtr<engine::network::Downloader> downloader_;
    StructDownloadImage inFlight_;
    int counter = 0;
};
