// Loosely typed value read from property lists, level files and settings, with lenient
// conversions between kinds.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key so that iteration is deterministic.
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { None, Bool, Int, Float, Double, String, Vector, Map };

    static const Value Null;

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    // Conversions. A string converts by parsing a leading decimal number in the C locale
    // (0 when there is none; "12.7" as int is 12); a bool from a string is true for "true"
    // and "1" only; nothing, vectors and maps give 0, false or "".
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // Numbers as decimal text, floats and doubles in their shortest round-trip form.
    std::string asString() const;

    // The held container; an empty one for any other kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Switches the value to the container kind (emptying it when it held another kind).
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void clear();
    void copyFrom(const Value& other);

    Type type_ = Type::None;
    union {
        bool b;
        int i;
        float f;
        double d;
    } number_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
