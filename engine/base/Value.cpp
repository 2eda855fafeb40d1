/*
 * Implements a value that holds one kind at a time, tagged by type_, with scalars in the number_
 * union, text in string_ and containers behind owning pointers. Numeric reads of a kind other than
 * the one asked for go through asDouble; asInt then clamps the result and asFloat narrows it. The
 * tag and the container pointers must change together, because equality and the mutable accessors
 * dereference a pointer on the strength of the tag alone.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Leading decimal number of `text` (after blanks and an optional sign), or 0 when none.
double parseLeadingNumber(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
    bool negative = false;
    // from_chars rejects a leading plus, so the sign is consumed here and reapplied at the end. A
    // second sign, as in "--5", then fails the digit test below and gives 0.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only digits or a point followed by a digit start a number ("inf" and "nan" do not).
    const bool digitFirst = p < end && *p >= '0' && *p <= '9';
    // A lone "." gives 0, while ".5" gives 0.5.
    const bool pointFirst = p + 1 < end && *p == '.' && p[1] >= '0' && p[1] <= '9';
    if (!digitFirst && !pointFirst) return 0.0;
    double value = 0.0;
    // Parsing ignores the locale and stops at the first character that cannot continue the number,
    // so "12abc" gives 12.
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

// Casting NaN or an out-of-range double to int is undefined behaviour, so both are handled before
// the cast. With a 32-bit int, 3e9 gives 2147483647 and -2.9 gives -2.
int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // truncates towards zero
}

// A template so that a float is formatted as a float: 0.1f gives "0.1", whereas widening it to
// double first would print many more digits. to_chars writes no terminator, so the end comes from
// result.ptr.
template <typename F>
std::string shortest(F v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// A static object lets the const accessor return a reference that stays valid after the call.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool v) : type_(Type::Bool) { number_.b = v; }
Value::Value(int v) : type_(Type::Int) { number_.i = v; }
Value::Value(float v) : type_(Type::Float) { number_.f = v; }
Value::Value(double v) : type_(Type::Double) { number_.d = v; }
// A null pointer becomes an empty string, not a null value.
Value::Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept
    : type_(other.type_),
      number_(other.number_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
    // The source has lost its containers, so its tag must drop to None; a tag left at Vector would
    // make asValueVector dereference a null pointer.
    other.type_ = Type::None;
}
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first leaves this value untouched if an allocation throws, and lets it be
        // assigned an element of its own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        number_ = other.number_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.type_ = Type::None;
    }
    return *this;
}

void Value::clear() {
    type_ = Type::None;
    number_ = {};
    string_.clear();
    vector_.reset();
    map_.reset();
}

// Expects a freshly constructed target, as in the copy constructor: containers the source lacks
// are not reset here. Containers are cloned deeply.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    number_ = other.number_;
    string_ = other.string_;
    if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool: return number_.b ? 1.0 : 0.0;
        case Type::Int: return number_.i;
        case Type::Float: return number_.f;
        case Type::Double: return number_.d;
        case Type::String: return parseLeadingNumber(string_);
        default: return 0.0;
    }
}

float Value::asFloat() const {
    if (type_ == Type::Float) return number_.f;
    return static_cast<float>(asDouble());
}

int Value::asInt() const {
    if (type_ == Type::Int) return number_.i;
    return toInt(asDouble());
}

// The string test is exact, so "2" and "TRUE" are false even though asInt reads "2" as 2.
bool Value::asBool() const {
    switch (type_) {
        case Type::Bool: return number_.b;
        case Type::Int: return number_.i != 0;
        case Type::Float: return number_.f != 0.0f;
        case Type::Double: return number_.d != 0.0;
        case Type::String: return string_ == "true" || string_ == "1";
        default: return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool: return number_.b ? "true" : "false";
        case Type::Int: return std::to_string(number_.i);
        case Type::Float: return shortest(number_.f);
        case Type::Double: return shortest(number_.d);
        case Type::String: return string_;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return vector_ ? *vector_ : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return map_ ? *map_ : emptyMap();
}

// Switching kind discards the old content, and references obtained earlier to a held map or its
// elements become invalid.
ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector) {
        clear();
        type_ = Type::Vector;
        vector_ = std::make_unique<ValueVector>();
    }
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) {
        clear();
        type_ = Type::Map;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

// Kinds are compared before contents, without conversion: an Int 1 differs from a Double 1.0.
// Containers compare element by element, and a NaN is unequal even to itself.
bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::None: return true;
        case Type::Bool: return number_.b == other.number_.b;
        case Type::Int: return number_.i == other.number_.i;
        case Type::Float: return number_.f == other.number_.f;
        case Type::Double: return number_.d == other.number_.d;
        case Type::String: return string_ == other.string_;
        case Type::Vector: return *vector_ == *other.vector_;
        case Type::Map: return *map_ == *other.map_;
    }
    return false;
}

}  // namespace engine
