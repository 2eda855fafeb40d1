/*
 * Sends every system font name to one fixed TrueType file, so the requested name has no effect on
 * the result.
 */
#include "engine/label/SystemFont.h"

#include "engine/label/Label.h"

namespace engine {

std::string systemFontFile(const std::string& /*name*/) {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Label* createLabelWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    return Label::createWithTTF(text, systemFontFile(fontName), fontSize);
}

}  // namespace engine
