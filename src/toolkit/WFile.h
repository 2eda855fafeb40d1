// The game's two file shortcuts over the engine's file layer (which finds and deciphers packs).
#pragma once

#include <string>

class WFile {
public:
    // The whole file, NUL bytes included; "" when it cannot be read.
    static std::string getContentFile(const std::string& name);
    // Writes `content` to `path` (absolute, or inside the writable folder); nothing for "".
    static void setContentFile(const std::string& path, const std::string& content);
};
