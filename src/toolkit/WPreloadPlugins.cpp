#include "toolkit/WPreloadPlugins.h"

#include "toolkit/WFile.h"
#include "toolkit/WSupport.h"

#include <algorithm>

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

void WPreloadPlugins::resetForTesting() {
    names_.clear();
    listPath_.clear();
}
