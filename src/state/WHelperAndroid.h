// The game's face over the engine's host-bridge transport: static methods of the host class by
// name, in the host's seven call shapes. `reached` tells whether the host ran the method (false
// for a missing one); a text result is then "".
#pragma once

#include <string>

class WHelperAndroid {
public:
    static WHelperAndroid* getInstance();

    std::string callStringMethod(const std::string& method, bool* reached = nullptr);
    std::string callStringMethodWithString(const std::string& method, const std::string& a, bool* reached = nullptr);
    void callVoidMethod(const std::string& method, bool* reached = nullptr);
    void callVoidMethodWithString(const std::string& method, const std::string& a, bool* reached = nullptr);
    void callVoidMethodWithBool(const std::string& method, bool b, bool* reached = nullptr);
    void callVoidMethodWithInts(const std::string& method, int a, int b, bool* reached = nullptr);
    void callVoidMethodWithStrings(const std::string& method, const std::string& a, const std::string& b,
                                   const std::string& c, bool* reached = nullptr);

private:
    WHelperAndroid() = default;
};
