// The real transport: one worker thread driving a libcurl multi handle for every downloader.
// TLS verification on (system certificates), compressed replies accepted, no signals, only
// http and https (redirects included, at most MAX_REDIRECTS).
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/network/Transfer.h"

namespace engine {
namespace network {

class CurlTransport : public Transport {
public:
    CurlTransport();
    ~CurlTransport() override;

    void start(const TransferRequest& request, TransferDone done) override;
    void cancel(std::uint64_t id) override;
    void shutdown() override;

    bool workerRunning() const;
    // Transfers started and neither finished nor cancelled yet (as seen by the worker).
    std::size_t activeCount() const;

    struct Job;  // one transfer as the worker sees it

private:
    void run();
    void wake();

    mutable std::mutex mutex_;
    std::thread worker_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, owned by the worker while it runs
    std::vector<std::unique_ptr<Job>> incoming_;
    std::set<std::uint64_t> cancelled_;
    std::size_t active_ = 0;
};

}  // namespace network
}  // namespace engine
