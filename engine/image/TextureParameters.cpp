/*
 * Keeps two maps keyed by texture path, one answering get and one handed out for the reload; set
 * writes the same value to both, and a texture loaded again from that path finds its earlier
 * settings.
 */
#include "engine/image/TextureParameters.h"

#include "engine/image/Texture2D.h"

namespace engine {

namespace {
// Built on first use and not deleted, so it does not depend on the order of static construction or
// destruction.
std::map<std::string, TexParams>& applied() {
    static auto* map = new std::map<std::string, TexParams>();
    return *map;
}
std::map<std::string, TexParams>& record() {
    static auto* map = new std::map<std::string, TexParams>();
    return *map;
}
}  // namespace

bool TextureParameters::set(Texture2D* texture, const TexParams& params) {
    if (!texture) return false;
    applied()[texture->getPath()] = params;
    record()[texture->getPath()] = params;
    return true;
}

TexParams TextureParameters::get(const Texture2D* texture) {
    if (!texture) return TexParams();
    auto it = applied().find(texture->getPath());
    return it == applied().end() ? TexParams() : it->second;
}

const std::map<std::string, TexParams>& TextureParameters::reloadRecord() {
    return record();
}

void TextureParameters::resetForTests() {
    applied().clear();
    record().clear();
}

}  // namespace engine
