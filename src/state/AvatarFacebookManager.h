// Downloads avatars into the writable folder one file at a time and remembers, for the run,
// which URL became which file. Widgets wait by node; a node's requests go when it leaves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "state/PictureDownloadQueue.h"

struct StructDownloadAvatar {
    engine::RefPtr<engine::Node> node;  // the picture node that waits
    std::string url;
    std::string path;
    std::function<void(const std::string& path)> callback;
    bool done = false;
};

class AvatarFacebookManager {
public:
    using Callback = std::function<void(const std::string& path)>;

    // Created on first use (registering an empty avatar listener with the data hub).
    static AvatarFacebookManager* getInstance();

    // True when the node now waits for a download (a known file is handed to the callback at
    // once and a URL that is not http or https gets ""; both give false). Offline: nothing.
    bool push_backUrl(engine::Node* node, const std::string& url, Callback callback);
    // The server's picture of that social id.
    bool push_backId(engine::Node* node, const std::string& socialId, Callback callback);
    // Forgets every request of the node (its transfer goes on and is remembered).
    void earseNode(engine::Node* node);

    bool isDownloaded(const std::string& url, std::string& path) const;
    // The node waits for a download.
    bool isExit(engine::Node* node) const;
    int getCounter() const { return counter; }
    // Nothing queued and no transfer running.
    bool isIdle() const { return downloads.isIdle(); }
    bool isAwaitingReply() const { return downloads.isAwaitingReply(); }

    // Test builds: forget the run's files, requests and counter.
    static void resetForTests();

private:
    AvatarFacebookManager();
    // Hands `path` to every request for `url` (the last one first) and forgets them.
    void serve(const std::string& url, const std::string& path);

    std::vector<StructDownloadAvatar> requests;
    PictureDownloadQueue downloads{[this](const std::string& url, const std::string& path) { serve(url, path); }};
    int counter = 0;
};
