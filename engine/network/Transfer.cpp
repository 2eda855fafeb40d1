/*
 * Checks and file output for transfers: which URLs may be fetched, where a file may be stored, and
 * how a body reaches its final path. The path check works on the text of the path alone, so the
 * target need not exist yet.
 */
#include "engine/network/Transfer.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/io/FileSystem.h"

namespace engine {
namespace network {

bool isFetchableScheme(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

std::string checkedStoragePath(const std::string& storagePath) {
    namespace fs = std::filesystem;
    if (storagePath.empty()) return "";
    fs::path folder = fs::path(FileSystem::getInstance()->writablePath()).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // drop the trailing "/"
    fs::path target(storagePath);
    if (target.is_relative()) target = folder / target;
    target = target.lexically_normal();
    const fs::path relative = target.lexically_relative(folder);
    // With the folder /w, "a/../b.png" becomes /w/b.png and passes as "b.png", while "../x"
    // becomes /x and is refused for its leading "..". The folder itself gives "." and is refused
    // too.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return "";
    // A path ending in a separator names a folder, not a file.
    if (!target.has_filename()) return "";
    return target.string();
}

bool writeThroughTemporary(const std::string& path, const std::vector<unsigned char>& body, std::string& error) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp;
        return false;
    }
    const bool written = body.empty() || std::fwrite(body.data(), 1, body.size(), f) == body.size();
    // Closing flushes buffered bytes, so a full disk may show up only here; the rename must wait
    // for this result.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot move " + tmp + " to " + path;
        return false;
    }
    return true;
}

}  // namespace network
}  // namespace engine
