/*
 * Queues the loading of a sprite sheet with its picture, or a texture check of the first name when
 * the second is null or empty.
 */
#include "toolkit/WLoadding.h"

#include <string>

#include "engine/sprite/SpriteSheet.h"
#include "toolkit/WSupport.h"

void WLoadding::push_back(const char* sheet, const char* texture) {
    const std::string first = sheet ? sheet : "";
    const std::string second = texture ? texture : "";
    if (second.empty()) {
        push_back([first] { WSupport::checkTextureCache(first, true); });
    } else {
        push_back([first, second] { engine::loadSpriteSheet(first, second); });
    }
}
