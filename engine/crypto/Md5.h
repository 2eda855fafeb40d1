// MD5 message digest (RFC 1321). Used for pack names and stored-setting keys, not for security.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
namespace crypto {

using Md5Digest = std::array<std::uint8_t, 16>;

// Incremental form, for data that arrives in pieces.
class Md5 {
public:
    Md5();
    void update(const void* data, std::size_t size);
    void update(const std::string& bytes) { update(bytes.data(), bytes.size()); }
    // Ends the computation; the object must not be updated afterwards.
    Md5Digest finish();

private:
    void transform(const std::uint8_t block[64]);

    std::uint32_t state_[4];
    std::uint64_t length_ = 0;  // bytes seen so far
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
};

Md5Digest md5(const void* data, std::size_t size);
// The digest as 32 lowercase hexadecimal characters.
std::string md5Hex(const void* data, std::size_t size);
std::string md5Hex(const std::string& bytes);

}  // namespace crypto
}  // namespace engine
