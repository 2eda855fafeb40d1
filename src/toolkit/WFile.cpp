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
