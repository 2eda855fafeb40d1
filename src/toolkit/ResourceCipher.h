// The game's resource cipher: finds resources shipped as packs (under "<name>.pack" or under the
// MD5 of the name), deciphers them, and enciphers string values of the settings store.
// It is obfuscation of shipped data and stored values, not protection.
#pragma once

#include "engine/io/Data.h"

#include <string>

class ResourceCipher {
public:
    static ResourceCipher* getInstance();

    // Plugs the pack look-up, the deciphering readers and the stored-string cipher into the
    // engine's file layer and settings store. Called once at start-up, before or after the key
    // is handed to the file layer.
    static void installHooks();

    // Keeps a copy of the key text (its bytes up to the NUL). Normally reached through
    // engine::FileSystem::setKeyResources.
    static void setKeyResources(const char* key);

    // Lowercase hexadecimal MD5 of the name's bytes (32 characters).
    std::string md5Filename(const std::string& name);

    // Reads a resource as the file layer's whole-file readers do: a file whose own name ends in
    // ".pack" is deciphered, files in the writable folder and every other file come back as
    // stored. `out` is null ("" for the string form) and the result false when the file cannot
    // be read or does not decipher.
    bool decrytion(const std::string& name, engine::Data& out);
    bool decrytion(const std::string& name, std::string& out);

    // Stored form of a settings string: Base64 of its XXTEA encipherment; "" stays "".
    bool en_userdefault(std::string& value);
    // Back to the plain value; "" stays "". A text that is not Base64 is deciphered as it is.
    // False (and `value` "") when it does not decipher.
    bool de_userdefault(std::string& value);

    // The game never calls these: the resource read as it is stored (true; null / "" when it
    // cannot be read), byte buffers left alone (true), and the text after a name's last "."
    // ("" without one, as WFile::getExtension).
    bool encrytion(const std::string& name, engine::Data& out);
    bool encrytion(const std::string& name, std::string& out);
    bool en_userdefault(engine::Data& buffer);
    bool de_userdefault(engine::Data& buffer);
    std::string getExtenstion(const std::string& name);

private:
    ResourceCipher() = default;
    static std::string _keyEncrytion;
};
