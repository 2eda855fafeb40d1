/*
 * Pins how Value converts between text, numbers, bools and containers, and how containers are
 * copied and moved. The conversions tested do not fail: input without a usable value yields zero,
 * false or an empty result.
 */
#include <gtest/gtest.h>

#include "engine/base/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One row of the string table: the text and what each conversion must give. The float result is
// checked against asDouble, so it has no column.
struct StringCase {
    const char* text;
    int asInt;
    double asDouble;
    bool asBool;
};

TEST(Value, StringsConvertByTheirLeadingDecimalNumber) {
    // Number and bool follow separate rules. Only the exact texts 1 and true count as true here,
    // so 1.0 and 42px are false although their numbers are not zero, and true reads as the number
    // 0. Conversion to int drops the fraction and stops at 2147483647 for 99999999999, while inf
    // and nan count as no number.
    const StringCase cases[] = {
        {"-1", -1, -1.0, false},
        {"12.7", 12, 12.7, false},
        {"-12.7", -12, -12.7, false},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"  42px", 42, 42.0, false},
        {"1", 1, 1.0, true},
        {"true", 0, 0.0, true},
        {"1.0", 1, 1.0, false},
        {".5", 0, 0.5, false},
        {"+3", 3, 3.0, false},
        {"1e3", 1000, 1000.0, false},
        {"inf", 0, 0.0, false},
        {"nan", 0, 0.0, false},
        {"99999999999", 2147483647, 99999999999.0, false},
    };
    for (const StringCase& c : cases) {
        const Value v(c.text);
        EXPECT_EQ(v.asInt(), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble) << c.text;
        EXPECT_FLOAT_EQ(v.asFloat(), static_cast<float>(c.asDouble)) << c.text;
        EXPECT_EQ(v.asBool(), c.asBool) << c.text;
    }
}

TEST(Value, NumbersAndBoolsConvertToEachOtherAndToText) {
    EXPECT_EQ(Value(0.1f).asString(), "0.1");  // shortest round trip, not 0.100000001
    EXPECT_EQ(Value(2.5).asString(), "2.5");
    EXPECT_EQ(Value(1e21).asString(), "1e+21");
    EXPECT_EQ(Value(-7).asString(), "-7");
    EXPECT_EQ(Value(true).asString(), "true");
    // Rounding is towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_EQ(Value(3.99f).asInt(), 3);
    // For a number any non-zero value is true, unlike the stricter rule for text.
    EXPECT_TRUE(Value(2).asBool());
    EXPECT_FALSE(Value(0.0).asBool());
    EXPECT_EQ(Value(true).asInt(), 1);
}

TEST(Value, NothingAndContainersConvertToZeroFalseAndEmpty) {
    const Value none;
    const Value vec(ValueVector{Value(1)});
    const Value map(ValueMap{{"a", Value(1)}});
    // The vector and the map both contain a 1, which must not leak into the result: a container
    // never converts to its contents.
    for (const Value* v : {&none, &vec, &map}) {
        EXPECT_EQ(v->asInt(), 0);
        EXPECT_EQ(v->asDouble(), 0.0);
        EXPECT_FALSE(v->asBool());
        EXPECT_EQ(v->asString(), "");
    }
    EXPECT_TRUE(none.asValueVector().empty());
}

TEST(Value, ContainersCopyDeeplyAndIterateInKeyOrder) {
    Value root;
    // Asking a null, non-const Value for its map turns it into one, and the reference writes
    // straight into root.
    ValueMap& map = root.asValueMap();
    map["zeta"] = Value(1);
    map["alpha"] = Value(ValueVector{Value("x"), Value(2.5)});
    Value copy = root;
    // Changing the nested vector after the copy shows that the copy is deep: root has three
    // elements and copy still has two.
    root.asValueMap()["alpha"].asValueVector().push_back(Value(3));
    EXPECT_EQ(copy.asValueMap().at("alpha").asValueVector().size(), 2u);
    EXPECT_EQ(root.asValueMap().at("alpha").asValueVector().size(), 3u);
    std::string keys;
    for (const auto& entry : copy.asValueMap()) keys += entry.first + ",";
    EXPECT_EQ(keys, "alpha,zeta,");
    EXPECT_NE(copy, root);
    Value moved = std::move(copy);
    EXPECT_EQ(moved.getType(), Value::Type::Map);
    // A moved-from Value is guaranteed to be null here, not left in an unspecified state.
    EXPECT_TRUE(copy.isNull());
}

}  // namespace
