// The engine's file layer: name resolution over search paths, whole-file readers and writers,
// the writable folder, and the hooks through which the game plugs in its resource packs.
#pragma once

#include "engine/io/Data.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Places where the game's resource cipher plugs in; each may be left empty.
// Hooks read files through FileSystem::readRaw (never through readData/readString) and resolve
// through fullPathWithoutFallback, so they never re-enter themselves.
struct ResourceHooks {
    // Receives a copy of the resource key when it is set (or at once, if it was set before).
    std::function<void(const std::string& key)> onKey;
    // Asked for a full path only when the normal search found nothing; "" for not found.
    std::function<std::string(const std::string& name)> resolveMissing;
    // Replace the whole-file readers.
    std::function<Data(const std::string& name)> readData;
    std::function<std::string(const std::string& name)> readString;
};

class FileSystem {
public:
    static FileSystem* getInstance();

    // Absolute folder that relative search paths are joined to (default: the working folder).
    void setResourceRoot(const std::string& folder);
    const std::string& getResourceRoot() const { return root_; }

    // Relative entries are joined to the resource root; every entry ends with "/"; duplicates are
    // dropped. The stored and returned form is the full path. An empty list searches the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    // Sub-folders tried inside each search path, in order (default {""}).
    void setResolutionOrder(const std::vector<std::string>& order);
    const std::vector<std::string>& getResolutionOrder() const { return order_; }

    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // "" for an empty name; an absolute name unchanged; otherwise the first regular file among
    // search path x resolution order x name, then the resolve hook; "" when nothing is found.
    std::string fullPathFor(const std::string& name);
    // The same search without the resolve hook and without the missing-file notice.
    std::string fullPathWithoutFallback(const std::string& name);

    // The resolved file's bytes as stored; null when it cannot be read. Never uses a read hook.
    Data readRaw(const std::string& name);
    // The whole-file readers every engine reader uses: through the read hooks when installed.
    Data readData(const std::string& name);
    std::string readString(const std::string& name);

    void setResourceHooks(ResourceHooks hooks);
    // Keeps a copy of the key and forwards it to the key hook. The key is never logged.
    void setKeyResources(const char* key);

    // The folder the game may write to; ends with "/", created on first use.
    const std::string& writablePath();
    void setWritablePath(const std::string& folder);

    // `path` is absolute or taken inside the writable folder. Writes go to a temporary file next
    // to the target that is then renamed over it. False (and a log line) on failure.
    bool writeData(const std::string& path, const Data& data);
    bool writeString(const std::string& path, const std::string& text);
    // Resolved like fullPathFor (a packed resource exists), without a missing-file notice.
    bool exists(const std::string& name);
    // False, without a log line, when there is nothing to remove.
    bool remove(const std::string& path);
    bool rename(const std::string& from, const std::string& to);
    bool createDirectory(const std::string& path);
    // Size in bytes of the resolved file; -1 when there is none.
    long long fileSize(const std::string& name);
    // Forgets every resolved path (writes, removals and renames do it by themselves).
    void purgeCache();

    // While on (the default), an unresolvable name logs "file not found: %s" once per name.
    void setMissingFileNotices(bool on) { notices_ = on; }
    bool getMissingFileNotices() const { return notices_; }

    // Back to the state of a fresh process: no hooks, no key, default paths, empty caches.
    void resetForTesting();

private:
    FileSystem();
    std::string joinToRoot(const std::string& path) const;
    std::string inWritable(const std::string& path);
    std::string search(const std::string& name);
    std::string resolve(const std::string& name, bool notify);
    void rebuildSearchPaths();

    std::string root_;
    std::vector<std::string> searchEntries_;  // as given, before joining to the root
    std::vector<std::string> searchPaths_;    // full forms
    std::vector<std::string> order_{""};
    std::string writable_;
    bool writableReady_ = false;
    bool notices_ = true;
    ResourceHooks hooks_;
    std::string key_;
    bool hasKey_ = false;

    std::mutex cacheMutex_;
    std::unordered_map<std::string, std::string> cache_;
    std::set<std::string> notified_;
};

}  // namespace engine
