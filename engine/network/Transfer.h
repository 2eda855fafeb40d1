// What a downloader hands to a transport, and what comes back: one GET, its limits, its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace network {

// Values of `errorCode` in a downloader's error callback.
enum DownloadError : int {
    ERROR_NETWORK = 1,    // internal code: the transport's own (libcurl's) code; time-outs and replies
                          // that are not HTTP included, with libcurl's own text
    ERROR_HTTP = 2,       // internal code: the HTTP status (outside 200..299)
    ERROR_FILE = 3,       // cannot write or rename the file
    ERROR_TOO_LARGE = 4,  // body over the limit
    ERROR_REFUSED = 5,    // not http/https (also after a redirect), or a storage path outside the writable folder
};

constexpr std::size_t MAX_DATA_BYTES = 16u * 1024 * 1024;
constexpr std::size_t MAX_FILE_BYTES = 32u * 1024 * 1024;
constexpr int MAX_REDIRECTS = 5;

struct TransferRequest {
    std::uint64_t id = 0;
    std::string url;
    bool toFile = false;
    std::string storagePath;  // final file (file transfers only); the body goes to storagePath + ".tmp"
    double connectTimeout = 10;
    double totalTimeout = 30;
    std::size_t maxBytes = MAX_DATA_BYTES;
};

struct TransferResult {
    bool ok = false;
    int errorCode = 0;
    int internalCode = 0;
    std::string errorText;
    std::vector<unsigned char> body;  // data transfers only
};

// A transport calls `done` once per started transfer, on any thread, unless the transfer was
// cancelled first (then it may or may not call it; the downloader ignores late results).
using TransferDone = std::function<void(TransferResult)>;

class Transport {
public:
    virtual ~Transport() = default;
    virtual void start(const TransferRequest& request, TransferDone done) = 0;
    // Aborts the transfer; a file transfer's ".tmp" file is removed.
    virtual void cancel(std::uint64_t id) = 0;
    // Aborts every transfer and stops any worker; the transport may be started again later.
    virtual void shutdown() = 0;
};

// The transport used by downloaders started from now on (default: CurlTransport).
void setTransport(std::shared_ptr<Transport> transport);
std::shared_ptr<Transport> currentTransport();
// Aborts every transfer, joins the worker and drops every pending delivery. Idempotent.
void shutdown();

// "http" or "https" in any case, then "://".
bool isFetchableScheme(const std::string& url);
// The storage path made absolute (inside the writable folder when relative) with "." and ".."
// resolved; "" when the result does not lie inside the writable folder.
std::string checkedStoragePath(const std::string& storagePath);

// Writes `body` to path + ".tmp" and renames it over `path`; on failure nothing is left behind.
bool writeThroughTemporary(const std::string& path, const std::vector<unsigned char>& body, std::string& error);

}  // namespace network
}  // namespace engine
