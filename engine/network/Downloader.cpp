/*
 * Starts downloads for many Downloader objects over one shared transport and brings the results
 * back to the GL thread. start() gives the transfer an id, records it in pending_ and owners(),
 * and hands the transport a function that posts the result to the scheduler. deliverTransfer()
 * then finds the owner by id, and deliver() calls the matching callback. An id missing from
 * owners() marks a transfer nobody waits for, which is how cancelling, destruction and shutdown
 * silence a late result.
 */
#include "engine/network/Downloader.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <set>

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FrameCounter.h"
#include "engine/core/Scheduler.h"
#include "engine/network/CurlTransport.h"

namespace engine {
namespace network {

// Which downloader waits for which transfer. Touched on the GL thread only (starts, cancels,
// destruction and deliveries all happen there); transports post their results to it.
namespace {
std::map<std::uint64_t, Downloader*>& owners() {
    static std::map<std::uint64_t, Downloader*> map;
    return map;
}
// Shared by all downloaders, so an id names one transfer across all of them.
std::uint64_t nextTransferId = 1;

std::mutex& transportMutex() {
    static std::mutex m;
    return m;
}

// Transfers whose result a transport has posted but the GL thread has not delivered yet: the
// posting happens on the transports' threads.
std::mutex& postedMutex() {
    static std::mutex m;
    return m;
}
std::set<std::uint64_t>& postedTransfers() {
    static std::set<std::uint64_t> ids;
    return ids;
}
void forgetPosted(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(postedMutex());
    postedTransfers().erase(id);
}
std::shared_ptr<Transport>& transportSlot() {
    static std::shared_ptr<Transport> t = std::make_shared<CurlTransport>();
    return t;
}
}  // namespace

void setTransport(std::shared_ptr<Transport> transport) {
    std::lock_guard<std::mutex> lock(transportMutex());
    transportSlot() = transport ? std::move(transport) : std::make_shared<CurlTransport>();
}

// Returns a shared pointer by value, so the transport outlives the call made on it even if
// setTransport() replaces it meanwhile.
std::shared_ptr<Transport> currentTransport() {
    std::lock_guard<std::mutex> lock(transportMutex());
    return transportSlot();
}

void deliverTransfer(std::uint64_t id, TransferResult result) {
    auto it = owners().find(id);
    if (it == owners().end()) {  // cancelled, destroyed or shut down since
        forgetPosted(id);
        return;
    }
    // Never in the frame that started the transfer (actions and timers run before the posted
    // functions): how fast the transfer thread was must not decide the frame a reply lands in.
    if (it->second->startedInFrame(id, currentFrameNumber())) {
        // The id stays in postedTransfers() while the result is put off, so hasResultWaiting()
        // keeps returning true.
        Scheduler::getMain()->postToGLThread(
            [id, r = std::move(result)]() mutable { deliverTransfer(id, std::move(r)); });
        return;
    }
    forgetPosted(id);
    RefPtr<Downloader> keep(it->second);  // the callback may release its downloader
    // Removed before the callback, which may start or cancel transfers and so change the map.
    owners().erase(it);
    keep->deliver(id, result);
}

void shutdown() {
    // With pending_ empty, a later cancelAll() from a destructor returns without asking the
    // transport.
    for (auto& [id, downloader] : owners()) downloader->pending_.clear();
    owners().clear();
    currentTransport()->shutdown();
}

Downloader::Downloader() = default;

Downloader::~Downloader() { cancelAll(); }

Downloader* Downloader::create() {
    return autoreleasedOrNull(new (std::nothrow) Downloader(), true);
}

bool Downloader::startedInFrame(std::uint64_t id, long long frame) const {
    for (const Pending& p : pending_) {
        if (p.id == id) return p.startFrame == frame;
    }
    return false;
}

// True from the moment the result of one of its transfers is posted until deliverTransfer() takes
// it up for the callback.
bool Downloader::hasResultWaiting() const {
    std::lock_guard<std::mutex> lock(postedMutex());
    for (const Pending& p : pending_) {
        if (postedTransfers().count(p.id) != 0) return true;
    }
    return false;
}

void Downloader::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

DownloadTask Downloader::startDataTask(const std::string& url, const std::string& identifier) {
    return start(url, "", identifier, false);
}

DownloadTask Downloader::startFileTask(const std::string& url, const std::string& storagePath,
                                       const std::string& identifier) {
    return start(url, storagePath, identifier, true);
}

DownloadTask Downloader::start(const std::string& url, const std::string& storagePath, const std::string& identifier,
                               bool toFile) {
    DownloadTask task{identifier, url, storagePath};
    const std::uint64_t id = nextTransferId++;
    pending_.push_back({id, task, toFile, currentFrameNumber()});
    owners()[id] = this;
    Scheduler* scheduler = Scheduler::getMain();
    // Captures the id and not this, as the downloader may be gone when the result comes.
    auto post = [scheduler, id](TransferResult result) {
        {
            // Marked before posting: the other way round, the GL thread could deliver and forget
            // the id first, and this insert would leave it marked for good.
            std::lock_guard<std::mutex> lock(postedMutex());
            postedTransfers().insert(id);
        }
        scheduler->postToGLThread([id, r = std::move(result)]() mutable { deliverTransfer(id, std::move(r)); });
    };

    TransferRequest rq;
    rq.id = id;
    rq.url = url;
    rq.toFile = toFile;
    rq.connectTimeout = connectTimeout_;
    rq.totalTimeout = totalTimeout_;
    rq.maxBytes = toFile ? MAX_FILE_BYTES : MAX_DATA_BYTES;
    // Refusals take the same posted path as real results, so the caller has its task in hand
    // before onTaskError runs, in a later frame.
    TransferResult refused;
    refused.errorCode = ERROR_REFUSED;
    if (!isFetchableScheme(url)) {
        refused.errorText = "only http and https are fetched";
        post(std::move(refused));
        return task;
    }
    if (toFile) {
        // The request uses the checked path, while the task handed to callbacks keeps the path as
        // the caller gave it.
        rq.storagePath = checkedStoragePath(storagePath);
        if (rq.storagePath.empty()) {
            refused.errorText = "storage path outside the writable folder: " + storagePath;
            post(std::move(refused));
            return task;
        }
    }
    currentTransport()->start(rq, post);
    return task;
}

// Makes no callbacks. An idle downloader returns before currentTransport(), which would otherwise
// build a transport on first use.
void Downloader::cancelAll() {
    std::vector<Pending> pending;
    pending.swap(pending_);
    if (pending.empty()) return;
    std::shared_ptr<Transport> transport = currentTransport();
    for (const Pending& p : pending) {
        owners().erase(p.id);
        transport->cancel(p.id);
    }
}

void Downloader::deliver(std::uint64_t id, TransferResult& result) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;
    // Copied and erased first, since the callback may start or cancel tasks on this downloader and
    // change pending_. A result whose callback is not set is dropped.
    const Pending p = *it;
    pending_.erase(it);
    if (!result.ok) {
        if (onTaskError) onTaskError(p.task, result.errorCode, result.internalCode, result.errorText);
    } else if (p.toFile) {
        if (onFileTaskSuccess) onFileTaskSuccess(p.task);
    } else if (onDataTaskSuccess) {
        onDataTaskSuccess(p.task, result.body);
    }
}

}  // namespace network
}  // namespace engine
