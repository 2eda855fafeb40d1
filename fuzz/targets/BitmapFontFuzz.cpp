// Bitmap fonts (".fnt" text): a font or null with a reason; a font's metrics answer the
// characters of the input's start (the look-ups are plain map finds: a few suffice).
#include "engine/label/BitmapFont.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    std::string error;
    const std::shared_ptr<engine::BitmapFont> font = engine::BitmapFont::parse(fuzzing::text(data, size), &error);
    if (!font) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    char32_t previous = 0;
    for (size_t i = 0; i < size && i < 64; ++i) {
        const char32_t code = data[i];
        font->advance(code);
        font->kerning(previous, code);
        font->hasGlyph(code);
        previous = code;
    }
    return 0;
}
