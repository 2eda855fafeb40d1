// A whole file's bytes, or null when the file could not be read (an empty file is not null).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

class Data {
public:
    // Null: nothing could be read.
    Data() = default;
    explicit Data(std::string bytes) : bytes_(std::move(bytes)), null_(false) {}
    Data(const void* bytes, std::size_t size)
        : bytes_(static_cast<const char*>(bytes), size), null_(false) {}

    bool isNull() const { return null_; }
    // True for null data and for data without bytes.
    bool isEmpty() const { return bytes_.empty(); }
    std::size_t getSize() const { return bytes_.size(); }
    const std::uint8_t* getBytes() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }
    // The bytes as a string ("" for null data), NUL bytes included.
    const std::string& asString() const { return bytes_; }
    // Moves the bytes out; the data becomes null.
    std::string release() {
        null_ = true;
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    bool null_ = true;
};

}  // namespace engine
