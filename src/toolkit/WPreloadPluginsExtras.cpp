#include "toolkit/WPreloadPlugins.h"

#include "engine/io/FileSystem.h"

bool WPreloadPlugins::push_back(const std::string& name) {
    if (name.empty()) return false;
    const std::string& writable = engine::FileSystem::getInstance()->writablePath();
    if (!writable.empty() && name.find(writable) != std::string::npos) return false;
    if (_isExit(name)) return false;
    names_.push_back(name);
    // The whole list is written on every add; it is short.
    saveDataFile(listPath_);
    return true;
}
