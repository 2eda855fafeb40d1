/*
 * Runs HTTP transfers on one worker thread that the first start() creates and shutdown() ends.
 * Callers only queue work: start() fills incoming_, cancel() fills cancelled_, and each round of
 * run() takes both under mutex_, drives libcurl without the lock and passes completed jobs to
 * finish(). The done callback runs on the worker thread with the lock free. A transfer cut off by
 * shutdown() gets no callback.
 */
#include "engine/network/CurlTransport.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace network {

// Owns everything one transfer holds, so destroying it frees the handle, closes the file and
// removes the temporary file in whatever state the transfer stopped.
struct CurlTransport::Job {
    TransferRequest request;
    TransferDone done;
    CURL* easy = nullptr;
    std::FILE* file = nullptr;
    std::string tmpPath;
    std::vector<unsigned char> body;
    std::size_t received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    // libcurl writes into this during the transfer, so it has to live as long as the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    // The handle goes first, since it holds pointers to this job and its buffer.
    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        closeAndDiscard();
    }
    // May run twice, from finish() and again from the destructor: file is nulled, and removing a
    // path already gone just fails.
    void closeAndDiscard() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        if (!tmpPath.empty()) std::remove(tmpPath.c_str());
    }
};

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
// The local static runs curl_global_init once, however many transports are built, and before any
// of them starts a thread.
void ensureCurlGlobal() { static CurlGlobal once; }

// Returning fewer bytes than given makes libcurl stop with a write error, so the flags set here
// tell finish() the real cause.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlTransport::Job*>(user);
    const size_t n = size * count;
    // Checked before storing, so a body of exactly maxBytes passes: with a limit of 100 and 90
    // received, 10 more fit and 11 do not.
    if (job->received + n > job->request.maxBytes) {
        job->tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    job->received += n;
    if (job->file) {
        if (std::fwrite(data, 1, n, job->file) != n) {
            job->writeFailed = true;
            return 0;
        }
    } else {
        job->body.insert(job->body.end(), data, data + n);
    }
    return n;
}

// libcurl gives the same code to a scheme it may not fetch (the URL or a redirect's) and to
// a reply that is not HTTP at all; only the first leaves a URL of another scheme behind.
bool reachedFetchableUrl(CURL* easy) {
    const char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    return url != nullptr && isFetchableScheme(url);
}

// Turns the outcome into a result. The flags from onBody() must be tested before the libcurl code,
// which would show only a write error. A file is renamed to storagePath only after a complete body
// and a 2xx status.
TransferResult finish(CurlTransport::Job& job, CURLcode code) {
    TransferResult r;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.errorCode = ERROR_TOO_LARGE;
        r.internalCode = static_cast<int>(code);
        r.errorText = "body over " + std::to_string(job.request.maxBytes) + " bytes";
    } else if (job.writeFailed) {
        r.errorCode = ERROR_FILE;
        r.errorText = "cannot write " + job.tmpPath;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && !reachedFetchableUrl(job.easy)) {
        r.errorCode = ERROR_REFUSED;
        r.internalCode = static_cast<int>(code);
        r.errorText = "only http and https are fetched";
    } else if (code != CURLE_OK) {
        r.errorCode = ERROR_NETWORK;
        r.internalCode = static_cast<int>(code);
        r.errorText = job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        r.errorCode = ERROR_HTTP;
        r.internalCode = static_cast<int>(status);
        r.errorText = "HTTP status " + std::to_string(status);
    } else if (job.file) {
        // Closing flushes the last buffered bytes, so its failure counts as a file error, and the
        // rename has to wait for it.
        const bool closed = std::fclose(job.file) == 0;
        job.file = nullptr;
        if (!closed || std::rename(job.tmpPath.c_str(), job.request.storagePath.c_str()) != 0) {
            r.errorCode = ERROR_FILE;
            r.errorText = "cannot move " + job.tmpPath + " to " + job.request.storagePath;
        } else {
            job.tmpPath.clear();  // renamed: nothing left to discard
            r.ok = true;
        }
    } else {
        r.ok = true;
        r.body = std::move(job.body);
    }
    // Removes the temporary file before the caller hears of the failure.
    if (!r.ok) job.closeAndDiscard();
    return r;
}

}  // namespace

CurlTransport::CurlTransport() { ensureCurlGlobal(); }

CurlTransport::~CurlTransport() { shutdown(); }

void CurlTransport::start(const TransferRequest& request, TransferDone done) {
    auto job = std::make_unique<Job>();
    job->request = request;
    job->done = std::move(done);
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(job));
    ++active_;
    // The first job, or the first after shutdown(), creates the multi handle and the worker;
    // holding mutex_ makes run() wait until both are set.
    if (!worker_.joinable()) {
        stopping_ = false;
        multi_ = curl_multi_init();
        worker_ = std::thread([this] { run(); });
    } else {
        wake();
    }
}

// A queued job is dropped here at once. An id the worker has already taken goes to cancelled_ for
// its next round, where an id that is no longer running has no effect.
void CurlTransport::cancel(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = incoming_.begin(); it != incoming_.end(); ++it)
        if ((*it)->request.id == id) {
            incoming_.erase(it);
            --active_;
            return;
        }
    if (worker_.joinable()) {
        cancelled_.insert(id);
        wake();
    }
}

void CurlTransport::wake() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlTransport::shutdown() {
    // Joined outside the lock, because run() needs mutex_ to see stopping_ and would never end.
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!worker_.joinable()) return;
        stopping_ = true;
        wake();
        worker = std::move(worker_);
    }
    worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Freed only after the join, when run() has removed its easy handles.
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    incoming_.clear();
    cancelled_.clear();
    active_ = 0;
}

bool CurlTransport::workerRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return worker_.joinable();
}

std::size_t CurlTransport::activeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

void CurlTransport::run() {
    CURLM* multi;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multi = static_cast<CURLM*>(multi_);
    }
    std::map<CURL*, std::unique_ptr<Job>> running;
    for (;;) {
        std::vector<std::unique_ptr<Job>> added;
        std::set<std::uint64_t> cancelled;
        bool stopping;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            added.swap(incoming_);
            cancelled.swap(cancelled_);
            stopping = stopping_;
        }
        if (stopping) break;
        for (auto it = running.begin(); it != running.end();) {
            if (cancelled.count(it->second->request.id)) {
                // libcurl wants a handle taken out of the multi handle before it is cleaned up,
                // which erasing the job does.
                curl_multi_remove_handle(multi, it->first);
                it = running.erase(it);  // the job's destructor removes its ".tmp"
                std::lock_guard<std::mutex> lock(mutex_);
                --active_;
            } else {
                ++it;
            }
        }
        for (auto& job : added) {
            TransferRequest& rq = job->request;
            if (rq.toFile) {
                job->tmpPath = rq.storagePath + ".tmp";
                job->file = std::fopen(job->tmpPath.c_str(), "wb");
                if (!job->file) {
                    TransferResult r;
                    r.errorCode = ERROR_FILE;
                    r.errorText = "cannot write " + job->tmpPath;
                    // Nothing was opened, so the job must not remove a file at that path.
                    job->tmpPath.clear();
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        --active_;
                    }
                    // Called with the lock released, since start() and cancel() take the same
                    // non-recursive mutex.
                    job->done(std::move(r));
                    continue;
                }
            }
            CURL* e = curl_easy_init();
            job->easy = e;
            curl_easy_setopt(e, CURLOPT_URL, rq.url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(MAX_REDIRECTS));
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(rq.connectTimeout * 1000));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(rq.totalTimeout * 1000));
            // Stops a body whose announced length is too large; onBody() covers those that
            // announce none.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(rq.maxBytes));
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
            curl_multi_add_handle(multi, e);
            // Moving the pointer leaves the job where it is, so the addresses given to libcurl
            // stay valid.
            running[e] = std::move(job);
        }

        int still = 0;
        curl_multi_perform(multi, &still);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* e = msg->easy_handle;
            const CURLcode code = msg->data.result;
            // Removing the handle invalidates msg, so its fields are copied first.
            curl_multi_remove_handle(multi, e);
            auto it = running.find(e);
            if (it == running.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            running.erase(it);
            TransferResult result = finish(*job, code);
            bool wasCancelled;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Catches a cancel() that came during this round, after the set was taken.
                wasCancelled = cancelled_.erase(job->request.id) > 0;
                --active_;
            }
            if (!wasCancelled) job->done(std::move(result));
        }
        // Sleeps until a socket is ready or wake() is called, at most 200 ms; a wake-up sent just
        // before the call also ends it.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    for (auto& [easy, job] : running) curl_multi_remove_handle(multi, easy);
    running.clear();  // aborted: every ".tmp" goes with its job
}

}  // namespace network
}  // namespace engine
