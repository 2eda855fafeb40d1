/*
 * Connects packed, enciphered resources and stored strings to the engine through hooks. A name the
 * file layer cannot find goes to resolvePack, which may answer with a pack's path; the readers
 * then decipher what they load and try the MD5-named pack if that gave nothing. Settings strings
 * pass through a separate pair of functions that work in place. Everything uses one static key,
 * read at the moment of use, so the key has to be set before the first pack or stored value is
 * read.
 */
#include "toolkit/ResourceCipher.h"

#include <optional>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/Xxtea.h"
#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "toolkit/WFile.h"

std::string ResourceCipher::_keyEncrytion;

namespace {

const std::string kPackSuffix = ".pack";

bool endsWithPack(const std::string& name) {
    // The length test keeps the unsigned subtraction from wrapping for names shorter than the
    // suffix. The bare name ".pack" counts as a match.
    return name.size() >= kPackSuffix.size() &&
           name.compare(name.size() - kPackSuffix.size(), kPackSuffix.size(), kPackSuffix) == 0;
}

// The pack look-up for a name the normal search did not find. Only a name that itself ends in
// ".pack" stops here; folders on the way do not count.
std::string resolvePack(const std::string& name) {
    // Stops a request for "a.pack" from going on to look for "a.pack.pack".
    if (endsWithPack(name)) {
        return "";
    }
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    std::string full = fs->fullPathWithoutFallback(name + kPackSuffix);
    if (full.empty()) {
        // The hash covers the whole name as given, folders and extension included, so "img/a.png"
        // and "a.png" lead to different packs.
        full = fs->fullPathWithoutFallback(ResourceCipher::getInstance()->md5Filename(name) + kPackSuffix);
    }
    return full;
}

// The readers' second chance: the pack named by the MD5 of the name. resolvePack already finds it
// for a missing name; this matters when the plain or ".pack" file is there but unreadable or
// damaged. Resolved without the notice: a miss was reported for the name itself.
void readMd5Pack(const std::string& name, engine::Data& out) {
    if (endsWithPack(name)) {
        return;
    }
    ResourceCipher* cipher = ResourceCipher::getInstance();
    const std::string packed =
        engine::FileSystem::getInstance()->fullPathWithoutFallback(cipher->md5Filename(name) + kPackSuffix);
    if (!packed.empty()) {
        engine::Data second;
        // A good read replaces whatever the first attempt left. A failed one leaves `second` null
        // and is taken only if `out` is null as well, so an empty but valid first result is kept.
        if (cipher->decrytion(packed, second) || out.isNull()) {
            out = std::move(second);
        }
    }
}

}  // namespace

ResourceCipher* ResourceCipher::getInstance() {
    static ResourceCipher instance;
    return &instance;
}

// Null is turned into "" because building a std::string from a null pointer is undefined. Packs
// and stored settings share this key, so after a change, values stored under the old one can no
// longer be read back.
void ResourceCipher::setKeyResources(const char* key) { _keyEncrytion = key != nullptr ? key : ""; }

std::string ResourceCipher::md5Filename(const std::string& name) { return engine::crypto::md5Hex(name); }

bool ResourceCipher::decrytion(const std::string& name, engine::Data& out) {
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    // For a plain name this can be the path of a pack found by resolvePack, which is why the
    // suffix is tested below on the full path and not on the name.
    const std::string full = fs->fullPathFor(name);
    engine::Data raw = full.empty() ? engine::Data() : fs->readRaw(full);
    if (raw.isNull()) {
        out = engine::Data();
        return false;
    }
    // Downloaded pictures and the copied texture list are the game's own writes: never packs.
    if (name.find(fs->writablePath()) != std::string::npos || !endsWithPack(full)) {
        out = std::move(raw);
        return true;
    }
    auto plain = engine::crypto::xxteaDecipher(raw.asString(), _keyEncrytion);
    if (!plain) {
        // Cleared so that the caller never takes still enciphered bytes for the resource.
        out = engine::Data();
        return false;
    }
    out = engine::Data(std::move(*plain));
    return true;
}

bool ResourceCipher::decrytion(const std::string& name, std::string& out) {
    engine::Data data;
    const bool ok = decrytion(name, data);
    out = data.release();
    return ok;
}

bool ResourceCipher::en_userdefault(std::string& value) {
    if (value.empty()) {
        return true;
    }
    const auto cipher = engine::crypto::xxteaEncipher(value, _keyEncrytion);
    // `value` has not been touched yet, so on failure the caller still holds the plain text.
    if (!cipher) {
        return false;  // only for values beyond 4 GiB
    }
    // The cipher yields arbitrary bytes, NUL included; Base64 makes them plain text for the store.
    value = engine::crypto::base64Encode(*cipher);
    return true;
}

bool ResourceCipher::de_userdefault(std::string& value) {
    if (value.empty()) {
        return true;
    }
    // The form is chosen by the look of the text, so values stored as raw cipher bytes are
    // accepted beside the Base64 ones.
    const std::string bytes = engine::crypto::isBase64Text(value) ? engine::crypto::base64Decode(value) : value;
    auto plain = engine::crypto::xxteaDecipher(bytes, _keyEncrytion);
    if (!plain) {
        value.clear();
        return false;
    }
    value = std::move(*plain);
    return true;
}

// The lambdas capture nothing and fetch the singleton when called, so they leave no lifetime to
// manage and may be installed before the key is known.
void ResourceCipher::installHooks() {
    engine::ResourceHooks hooks;
    hooks.onKey = [](const std::string& key) { ResourceCipher::setKeyResources(key.c_str()); };
    hooks.resolveMissing = resolvePack;
    hooks.readData = [](const std::string& name) {
        engine::Data out;
        ResourceCipher::getInstance()->decrytion(name, out);
        // Only a null result counts as a failure here; an empty but valid buffer is returned as it
        // is.
        if (out.isNull()) {
            readMd5Pack(name, out);
        }
        return out;
    };
    hooks.readString = [](const std::string& name) {
        engine::Data out;
        ResourceCipher::getInstance()->decrytion(name, out);
        // Stricter than the data reader: text of zero length also sends the search to the MD5
        // pack.
        if (out.isEmpty()) {
            readMd5Pack(name, out);
        }
        return out.release();
    };
    engine::FileSystem::getInstance()->setResourceHooks(std::move(hooks));

    engine::SettingsStore::getInstance()->setStringCipher(
        [](const std::string& plain) {
            // Copied because the cipher functions change their argument in place, while the store
            // passes a const string.
            std::string value = plain;
            ResourceCipher::getInstance()->en_userdefault(value);
            return value;
        },
        [](const std::string& stored) -> std::optional<std::string> {
            std::string value = stored;
            if (!ResourceCipher::getInstance()->de_userdefault(value)) {
                // An empty optional tells the store that deciphering failed, which "" could not,
                // being a valid stored value.
                return std::nullopt;
            }
            return value;
        });
}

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
    return WFile::getExtension(name);
}
