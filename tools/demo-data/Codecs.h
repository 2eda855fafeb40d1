// The project's own codecs as the generator uses them; without them the packed tree is skipped
// and the level file is written in CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace demo {

bool codecsAvailable();
std::string base64(const std::string& bytes);
std::string md5Hex(const std::string& bytes);
std::string unbase64(const std::string& text);
std::optional<std::string> packBytes(const std::string& plain, const std::string& key);
std::optional<std::string> unpackBytes(const std::string& pack, const std::string& key);
// A pack whose stored length word is `lengthWord` instead of the plain length: the framing is
// intact, only the length check fails.
std::optional<std::string> packWithLengthWord(const std::string& plain, const std::string& key, std::uint32_t lengthWord);

}  // namespace demo
