// Reference-counted boxes for one int or one string, used as node user objects.
#pragma once

#include <string>

#include "engine/base/RefCounted.h"

namespace engine {

class BoxedInt : public RefCounted {
public:
    static BoxedInt* create(int value);
    explicit BoxedInt(int value) : value_(value) {}
    int value() const { return value_; }
    void setValue(int value) { value_ = value; }

private:
    int value_;
};

class BoxedString : public RefCounted {
public:
    static BoxedString* create(const std::string& value);
    explicit BoxedString(std::string value) : value_(std::move(value)) {}
    const std::string& value() const { return value_; }
    void setValue(const std::string& value) { value_ = value; }

private:
    std::string value_;
};

}  // namespace engine
