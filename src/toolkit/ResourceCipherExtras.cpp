/*
 * Gives the pass-through members of the cipher class: reads that return the stored bytes
 * untouched, buffer calls that change nothing, and a file name helper.
 */
#include "toolkit/ResourceCipher.h"

#include "engine/io/FileSystem.h"

bool ResourceCipher::encrytion(const std::string& name, engine::Data& out) {
    out = engine::FileSystem::getInstance()->readRaw(name);
    return true;
}

bool ResourceCipher::encrytion(const std::string& name, std::string& out) {
    engine::Data data = engine::FileSystem::getInstance()->readRaw(name);
    out = data.isNull() ? std::string() : data.release();
    return true;
}

bool ResourceCipher::en_userdefault(engine::Data& /*buffer*/) {
    return true;
}

bool ResourceCipher::de_userdefault(engine::Data& /*buffer*/) {
    return true;
}

std::string ResourceCipher::getExtenstion(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // "a.tar.gz" gives "gz" and "a." gives "". The npos test matters: npos + 1 wraps to 0, and
    // substr would return the whole name.
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
