/*
 * Turns resource names into full paths, reads and writes whole files, and keeps one writable
 * folder. A relative name is looked up in a path cache, then in each search path combined with
 * each resolution sub-folder, and last by the game's hook; reads resolve this way unless a read
 * hook replaces them. Writes, removals and renames take relative paths inside the writable folder
 * and empty the path cache, since they can change what a name resolves to. Search entries are kept
 * as given and joined again when the root changes. cacheMutex_ guards the path cache and the set
 * of names already reported missing.
 */
#include "engine/io/FileSystem.h"

#include "engine/base/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#ifndef GAME_APP_NAME
#define GAME_APP_NAME "FruitMatch"
#endif

namespace engine {
namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string workingFolder() {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) != nullptr) {
        return withSlash(buffer);
    }
    return "./";
}

// A relative XDG_DATA_HOME is ignored and HOME is tried next, then /tmp. With only HOME=/home/u
// set, the result is /home/u/.local/share/ plus the app name and a slash.
std::string defaultWritableFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        base = "/tmp";
    }
    return withSlash(base) + GAME_APP_NAME + "/";
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Data readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Data();
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Data();
    }
    return Data(std::move(bytes));
}

// Creates each missing level from the left: for /a/b the empty part before the first slash is
// skipped, then /a and /a/b are checked and made.
bool makeDirectories(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::string partial;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        if (!partial.empty() && !isDirectory(partial)) {
            // EEXIST is accepted because something may have created the entry after the check; the
            // final isDirectory() still refuses a path that is not a folder.
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return isDirectory(path);
}

}  // namespace

FileSystem* FileSystem::getInstance() {
    // Never deleted, so it stays usable while other static objects are destroyed.
    static FileSystem* instance = new FileSystem();
    return instance;
}

FileSystem::FileSystem() : root_(workingFolder()), writable_(defaultWritableFolder()) { rebuildSearchPaths(); }

void FileSystem::resetForTesting() {
    root_ = workingFolder();
    searchEntries_.clear();
    order_ = {""};
    writable_ = defaultWritableFolder();
    writableReady_ = false;
    notices_ = true;
    hooks_ = ResourceHooks();
    key_.clear();
    hasKey_ = false;
    rebuildSearchPaths();
    // Locked only now: rebuildSearchPaths() takes the same non-recursive mutex through
    // purgeCache(), so locking earlier would deadlock.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    notified_.clear();
}

std::string FileSystem::joinToRoot(const std::string& path) const {
    return withSlash(isAbsolutePath(path) ? path : root_ + path);
}

// Duplicates are compared in full form and the first one keeps its place: with root /g/, the
// entries res and /g/res/ both become /g/res/.
void FileSystem::rebuildSearchPaths() {
    searchPaths_.clear();
    for (const std::string& entry : searchEntries_) {
        const std::string full = joinToRoot(entry);
        bool known = false;
        for (const std::string& existing : searchPaths_) {
            known = known || existing == full;
        }
        if (!known) {
            searchPaths_.push_back(full);
        }
    }
    purgeCache();
}

void FileSystem::setResourceRoot(const std::string& folder) {
    root_ = folder.empty() ? workingFolder() : withSlash(folder);
    rebuildSearchPaths();
}

void FileSystem::setSearchPaths(const std::vector<std::string>& paths) {
    searchEntries_ = paths;
    rebuildSearchPaths();
}

void FileSystem::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchEntries_.insert(searchEntries_.begin(), path);
    } else {
        searchEntries_.push_back(path);
    }
    rebuildSearchPaths();
}

std::vector<std::string> FileSystem::getSearchPaths() const {
    return searchPaths_.empty() ? std::vector<std::string>{root_} : searchPaths_;
}

void FileSystem::setResolutionOrder(const std::vector<std::string>& order) {
    order_.clear();
    for (const std::string& entry : order) {
        order_.push_back(withSlash(entry));
    }
    if (order_.empty()) {
        order_.push_back("");
    }
    purgeCache();
}

std::string FileSystem::search(const std::string& name) {
    if (name.empty()) {
        return "";
    }
    // Returned without touching the disk, so a non-empty result does not prove that the file
    // exists.
    if (isAbsolutePath(name)) {
        return name;
    }
    {
        // A hit is not checked on disk again; misses are not stored, so a file that appears later
        // is still found.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        const auto found = cache_.find(name);
        if (found != cache_.end()) {
            return found->second;
        }
    }
    const std::vector<std::string> paths = getSearchPaths();
    // An earlier search path wins over an earlier sub-folder. Path /g/res/, sub-folder hd/ and
    // name a.png give /g/res/hd/a.png.
    for (const std::string& path : paths) {
        for (const std::string& sub : order_) {
            std::string candidate = path + sub + name;
            if (isRegularFile(candidate)) {
                std::lock_guard<std::mutex> lock(cacheMutex_);
                cache_[name] = candidate;
                return candidate;
            }
        }
    }
    return "";
}

std::string FileSystem::resolve(const std::string& name, bool notify) {
    std::string full = search(name);
    // The hook runs with cacheMutex_ released, so it may call fullPathWithoutFallback(), which
    // locks it. Its answer is not cached, so it is asked again on each call.
    if (full.empty() && !name.empty() && hooks_.resolveMissing) {
        full = hooks_.resolveMissing(name);
    }
    if (full.empty() && notify && notices_ && !name.empty()) {
        bool first;
        {
            std::lock_guard<std::mutex> lock(cacheMutex_);
            // insert() tells whether the name is new, which limits the notice to once per name;
            // purgeCache() does not reset this.
            first = notified_.insert(name).second;
        }
        if (first) {
            log("file not found: %s", name.c_str());
        }
    }
    return full;
}

std::string FileSystem::fullPathFor(const std::string& name) { return resolve(name, true); }

std::string FileSystem::fullPathWithoutFallback(const std::string& name) { return search(name); }

// Skips the read hooks, which may therefore call it, but resolution can still reach
// resolveMissing.
Data FileSystem::readRaw(const std::string& name) {
    const std::string full = fullPathFor(name);
    if (full.empty()) {
        return Data();
    }
    return readWholeFile(full);
}

Data FileSystem::readData(const std::string& name) {
    if (hooks_.readData) {
        return hooks_.readData(name);
    }
    return readRaw(name);
}

std::string FileSystem::readString(const std::string& name) {
    if (hooks_.readString) {
        return hooks_.readString(name);
    }
    // Null data turns into an empty string here, so callers cannot tell a missing file from an
    // empty one.
    return readRaw(name).release();
}

void FileSystem::setResourceHooks(ResourceHooks hooks) {
    hooks_ = std::move(hooks);
    purgeCache();
    // Hands over a key set earlier, so key and hooks can be installed in either order.
    if (hasKey_ && hooks_.onKey) {
        hooks_.onKey(key_);
    }
}

void FileSystem::setKeyResources(const char* key) {
    key_ = key != nullptr ? key : "";
    hasKey_ = true;
    if (hooks_.onKey) {
        hooks_.onKey(key_);
    }
}

const std::string& FileSystem::writablePath() {
    if (!writableReady_) {
        // Cuts off the slash that writable_ always ends with. A failure leaves writableReady_
        // false, so the next call tries again.
        writableReady_ = makeDirectories(writable_.substr(0, writable_.size() - 1));
        if (!writableReady_) {
            logAt(LogLevel::Error, "engine", "cannot create the writable folder %s", writable_.c_str());
        }
    }
    return writable_;
}

void FileSystem::setWritablePath(const std::string& folder) {
    writable_ = folder.empty() ? defaultWritableFolder() : withSlash(folder);
    writableReady_ = false;
    purgeCache();
}

std::string FileSystem::inWritable(const std::string& path) {
    return isAbsolutePath(path) ? path : writablePath() + path;
}

bool FileSystem::writeData(const std::string& path, const Data& data) { return writeString(path, data.asString()); }

// The target keeps its old content unless the whole text was written, closed and renamed into
// place. Sub-folders in path are not created here.
bool FileSystem::writeString(const std::string& path, const std::string& text) {
    if (path.empty()) {
        return false;
    }
    const std::string target = inWritable(path);
    const std::string temporary = target + ".saving";
    bool written = false;
    {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file != nullptr) {
            written = text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
            // fclose() flushes buffered bytes, so its failure counts as a failed write; it is
            // called first so the file is closed even after a short fwrite().
            written = (std::fclose(file) == 0) && written;
        }
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
    }
    if (!written) {
        std::remove(temporary.c_str());
        logAt(LogLevel::Error, "engine", "cannot write %s: %s", target.c_str(), std::strerror(errno));
    }
    purgeCache();
    return written;
}

bool FileSystem::exists(const std::string& name) {
    const std::string full = resolve(name, false);
    return !full.empty() && isRegularFile(full);
}

bool FileSystem::remove(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const bool removed = std::remove(inWritable(path).c_str()) == 0;
    purgeCache();
    return removed;
}

bool FileSystem::rename(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) {
        return false;
    }
    const bool moved = std::rename(inWritable(from).c_str(), inWritable(to).c_str()) == 0;
    purgeCache();
    return moved;
}

bool FileSystem::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::string full = inWritable(path);
    // Strips trailing slashes but leaves the root folder / intact.
    while (full.size() > 1 && full.back() == '/') {
        full.pop_back();
    }
    return makeDirectories(full);
}

long long FileSystem::fileSize(const std::string& name) {
    const std::string full = resolve(name, false);
    struct stat info;
    if (full.empty() || ::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long long>(info.st_size);
}

void FileSystem::purgeCache() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_.clear();
}

}  // namespace engine
