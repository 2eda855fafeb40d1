// The game's view of the settings store: logical names ("VL_MONEY_FREE", "VL_STAR_%d") are
// turned into stored keys here, so no other state code deals with key hashing.
#pragma once

#include <string>

namespace stored {

// "%d" formatting of a logical name.
std::string name(const char* format, int a);
std::string name(const char* format, int a, int b);

int getInt(const std::string& logicalName, int def);
bool getBool(const std::string& logicalName, bool def);
float getFloat(const std::string& logicalName, float def);
double getDouble(const std::string& logicalName, double def);
std::string getString(const std::string& logicalName, const std::string& def);

void setInt(const std::string& logicalName, int value);
void setBool(const std::string& logicalName, bool value);
void setFloat(const std::string& logicalName, float value);
void setDouble(const std::string& logicalName, double value);
void setString(const std::string& logicalName, const std::string& value);

}  // namespace stored
