/*
 * Hands reads, writes and path lookups to the shared engine file system, and takes extensions and
 * base names out of a path by its text alone, without looking at the disk.
 */
#include "toolkit/WFile.h"

#include "engine/io/FileSystem.h"

std::string WFile::getContentFile(const std::string& name) {
    return engine::FileSystem::getInstance()->readData(name).release();
}

void WFile::setContentFile(const std::string& path, const std::string& content) {
    if (content.empty()) {
        return;
    }
    engine::FileSystem::getInstance()->writeString(path, content);
}

std::string WFile::getPathForFile(const std::string& name) {
    return engine::FileSystem::getInstance()->fullPathFor(name);
}

std::string WFile::getExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string WFile::getFilename(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is searched for after the folders are cut off, so "a.b/c" gives "c".
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}
