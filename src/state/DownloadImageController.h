// Downloads pictures for plain sprites (offer rows, the cross-promotion dialog) into the
// writable folder, one file at a time, with a spinner on the waiting sprite. Sprites given
// back to the pools must be forgotten with earseImage (the root node's cleaned-nodes hook).
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "state/PictureDownloadQueue.h"
#include "toolkit/WSprite.h"

struct StructDownloadImage {
    engine::RefPtr<WSprite> target;   // the sprite to fill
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
    bool isIdle() const { return downloads.isIdle(); }
    bool isAwaitingReply() const { return downloads.isAwaitingReply(); }

    static void resetForTests();

private:
    DownloadImageController() = default;
    // Hands `path` to every sprite waiting for `url` (through setFrame) and forgets them.
    void serve(const std::string& url, const std::string& path);

    std::vector<StructDownloadImage> requests;
    PictureDownloadQueue downloads{[this](const std::string& url, const std::string& path) { serve(url, path); }};
    int counter = 0;
};
