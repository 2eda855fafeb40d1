/*
 * Keeps a process-wide list of picture names, read from a file where '|' separates them, and walks
 * it to warm textures or feed a callback. preloadWithFile also remembers the path, and push_back
 * writes the grown list back there.
 */
#include "toolkit/WPreloadPlugins.h"

#include <algorithm>

#include "engine/io/FileSystem.h"
#include "toolkit/WFile.h"
#include "toolkit/WSupport.h"

WPreloadPlugins* WPreloadPlugins::getInstance() {
    static WPreloadPlugins* instance = new WPreloadPlugins();
    return instance;
}

void WPreloadPlugins::readValueFromFile(const std::string& path) {
    if (path.empty()) {
        return;
    }
    names_ = WSupport::split(WFile::getContentFile(path), '|');
}

void WPreloadPlugins::preloadWithFile(const std::string& path, const std::function<void(const std::string&)>& fn) {
    if (path.empty()) {
        return;
    }
    listPath_ = path;
    readValueFromFile(path);
    const std::vector<std::string> names = names_;  // a callback may change the list
    for (const std::string& name : names) {
        if (fn) {
            fn(name);
        } else {
            WSupport::checkTextureCache(name, false);
        }
    }
}

void WPreloadPlugins::saveDataFile(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Names a and b become "a|b|", with the last one closed as well.
    std::string content;
    for (const std::string& name : names_) {
        content += name;
        content += '|';
    }
    WFile::setContentFile(path, content);
}

bool WPreloadPlugins::_isExit(const std::string& name) {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// Assigns over the object in place, so pointers from getInstance stay valid.
void WPreloadPlugins::resetForTesting() { *this = WPreloadPlugins(); }

bool WPreloadPlugins::push_back(const std::string& name) {
    if (name.empty()) return false;
    const std::string& writable = engine::FileSystem::getInstance()->writablePath();
    // The folder is searched for anywhere in the name, not just at its start.
    if (!writable.empty() && name.find(writable) != std::string::npos) return false;
    if (_isExit(name)) return false;
    // Until preloadWithFile has set a path, the name stays in memory alone, since saveDataFile
    // ignores an empty path.
    names_.push_back(name);
    // The whole list is written on every add; it is short.
    saveDataFile(listPath_);
    return true;
}
