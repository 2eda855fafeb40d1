// The settings store: typed values with defaults in one SQLite table, each set committed before
// the setter returns. String values pass through the game's cipher when one is installed.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    using Encipher = std::function<std::string(const std::string& plain)>;
    // The plain text, or nothing when the stored text does not decipher.
    using Decipher = std::function<std::optional<std::string>(const std::string& stored)>;

    static SettingsStore* getInstance();

    bool getBool(const std::string& key, bool defaultValue = false);
    bool setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int defaultValue = 0);
    bool setInt(const std::string& key, int value);
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    bool setFloat(const std::string& key, float value);
    double getDouble(const std::string& key, double defaultValue = 0.0);
    bool setDouble(const std::string& key, double value);
    // The stored text, or `defaultValue` when the key is absent. A text that is empty or equal to
    // the default comes back unchanged; any other is deciphered, and one that does not decipher
    // gives the default (logged once per key).
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    bool setString(const std::string& key, const std::string& value);
    bool has(const std::string& key);
    bool remove(const std::string& key);

    // The stored text exactly as it is in the database, without deciphering.
    std::optional<std::string> rawValue(const std::string& key);

    void setStringCipher(Encipher encipher, Decipher decipher);

    // Default: "settings.sqlite" in the file layer's writable folder. Takes effect on next use.
    void setDatabasePath(const std::string& path);
    std::string getDatabasePath() const;
    // Closes the database; the next call opens it again (a restart, for tests).
    void reopen();

    // Closed, default path, no cipher, nothing logged yet.
    void resetForTesting();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    enum class OpenResult { Opened, Damaged, Failed };

    SettingsStore() = default;
    bool open();
    OpenResult openAt(const std::string& path);
    void close();
    std::optional<std::string> read(const std::string& key);
    bool write(const std::string& key, const std::string& value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    Encipher encipher_;
    Decipher decipher_;
    std::set<std::string> reportedKeys_;
    bool failureLogged_ = false;
};

}  // namespace engine
