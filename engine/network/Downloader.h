// One downloader per transfer (the game's habit): data tasks deliver the body as bytes, file
// tasks write it into the writable folder. Exactly one callback per task, always on the GL
// thread in the posted-functions phase of a frame; a downloader destroyed or cancelled before
// then delivers nothing and its transfers are aborted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/network/Transfer.h"

namespace engine {
namespace network {

struct DownloadTask {
    std::string identifier;
    std::string requestURL;  // exactly as given
    std::string storagePath;
};

class Downloader : public RefCounted {
public:
    Downloader();
    ~Downloader() override;
    static Downloader* create();  // autoreleased

    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int internalCode, const std::string& errorText)>
        onTaskError;

    DownloadTask startDataTask(const std::string& url, const std::string& identifier = "");
    DownloadTask startFileTask(const std::string& url, const std::string& storagePath, const std::string& identifier = "");

    // Seconds; 10 and 30 at start. Apply to tasks started afterwards.
    void setTimeouts(double connectSeconds, double totalSeconds);
    double getConnectTimeout() const { return connectTimeout_; }
    double getTotalTimeout() const { return totalTimeout_; }

    // Aborts every transfer of this downloader; none of them delivers anything.
    void cancelAll();
    std::size_t pendingCount() const { return pending_.size(); }
    // True once a transfer of this downloader has finished and its callback waits for the
    // posted-functions phase: a caller that steps frames can wait for exactly this.
    bool hasResultWaiting() const;

private:
    struct Pending {
        std::uint64_t id;
        DownloadTask task;
        bool toFile;
        long long startFrame;
    };
    bool startedInFrame(std::uint64_t id, long long frame) const;
    DownloadTask start(const std::string& url, const std::string& storagePath, const std::string& identifier,
                       bool toFile);
    void deliver(std::uint64_t id, TransferResult& result);
    friend void deliverTransfer(std::uint64_t id, TransferResult result);
    friend void shutdown();

    double connectTimeout_ = 10;
    double totalTimeout_ = 30;
    std::vector<Pending> pending_;
};

}  // namespace network
}  // namespace engine
