// System fonts by name. Headless every name maps to the engine's default TrueType font (DejaVu
// Sans, installed with the build's fonts), so labels made "with a system font" measure and lay
// out like TrueType labels of that font.
#pragma once

#include <string>

namespace engine {

class Label;

// The TrueType file standing for the system font `name`.
std::string systemFontFile(const std::string& name);
// An autoreleased TrueType label of that font; null only on allocation failure.
Label* createLabelWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

}  // namespace engine
