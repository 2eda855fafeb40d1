/*
 * Forwards typed reads and writes to the engine's settings store, after turning each logical name
 * into its stored key. Getters and setters share that step, so a value has to be read under the
 * same logical name it was written with. For numbered entries the caller builds the logical name
 * with name() first.
 */
#include "state/StoredSettings.h"

#include <cstdio>

#include "engine/storage/SettingsStore.h"
#include "state/GameFunction.h"

namespace stored {

namespace {

engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
std::string key(const std::string& logicalName) { return GameFunction::_getKey(logicalName); }

}  // namespace

std::string name(const char* format, int a) {
    // The format "VL_STAR_%d" with 12 gives "VL_STAR_12"; the result is cut at 95 characters plus
    // the terminator.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

// The format must take exactly two ints, filled in the order a, then b.
std::string name(const char* format, int a, int b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

int getInt(const std::string& n, int def) { return store().getInt(key(n), def); }
bool getBool(const std::string& n, bool def) { return store().getBool(key(n), def); }
float getFloat(const std::string& n, float def) { return store().getFloat(key(n), def); }
double getDouble(const std::string& n, double def) { return store().getDouble(key(n), def); }
std::string getString(const std::string& n, const std::string& def) { return store().getString(key(n), def); }

void setInt(const std::string& n, int value) { store().setInt(key(n), value); }
void setBool(const std::string& n, bool value) { store().setBool(key(n), value); }
void setFloat(const std::string& n, float value) { store().setFloat(key(n), value); }
void setDouble(const std::string& n, double value) { store().setDouble(key(n), value); }
void setString(const std::string& n, const std::string& value) { store().setString(key(n), value); }

}  // namespace stored
