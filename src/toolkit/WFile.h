// The game's file shortcuts over the engine's file layer (which finds and deciphers packs).
#pragma once

#include <string>

class WFile {
public:
    // The whole file, NUL bytes included; "" when it cannot be read.
    static std::string getContentFile(const std::string& name);
    // Writes `content` to `path` (absolute, or inside the writable folder); nothing for "".
    static void setContentFile(const std::string& path, const std::string& content);

    // The file layer's full path ("" when not found), the text after the last "." ("" without
    // one), and the part after the last "/" or "\" up to its last ".".
    static std::string getPathForFile(const std::string& name);
    static std::string getExtension(const std::string& path);
    static std::string getFilename(const std::string& path);
};
