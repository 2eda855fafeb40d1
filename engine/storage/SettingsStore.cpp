/*
 * Keeps typed settings as text in one SQLite table. Getters and setters go through read and write,
 * which open the database when it is first needed and reuse statements prepared once per
 * connection. Numbers and booleans become text on the way in and are parsed strictly on the way
 * out, so a text that does not fit the type gives the caller's default. A damaged file is moved
 * aside and replaced by a new database; any other failure to open leaves the file alone, and the
 * next call tries again. The connection and its statements are shared without a lock, so calls
 * must not overlap.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

const char* kTag = "settings";

std::string formatNumber(const char* format, double value) {
    // The longest text the callers' formats give, such as -1.7976931348623157e+308 with 24
    // characters, fits easily.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Strict parse: the whole text must be the number.
template <typename T, typename Parse>
std::optional<T> parseFloating(const std::string& text, Parse parse) {
    // strtof and strtod skip leading white space themselves, so " 1" would pass the end check
    // below without this test.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    // The parse functions set errno but do not clear it; an old ERANGE could pass for an overflow.
    errno = 0;
    char* end = nullptr;
    const T value = parse(text.c_str(), &end);
    // Parsing stops at the first character that does not belong: "1.5x" ends at the x and is
    // refused.
    if (end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    // "1e999" gives infinity with ERANGE and is refused; the text "inf" gives infinity without it
    // and is kept.
    if (errno == ERANGE && std::isinf(value)) {
        return std::nullopt;  // overflow; underflow to a subnormal is kept
    }
    return value;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore* instance = new SettingsStore();
    return instance;
}

void SettingsStore::setDatabasePath(const std::string& path) {
    // open returns at once while a connection exists, so the old one must go before the new path
    // can take effect.
    close();
    path_ = path;
    // A failure at the new path is logged even if the old path had already failed.
    failureLogged_ = false;
}

std::string SettingsStore::getDatabasePath() const {
    return path_.empty() ? FileSystem::getInstance()->writablePath() + "settings.sqlite" : path_;
}

void SettingsStore::reopen() { close(); }

void SettingsStore::resetForTesting() {
    close();
    path_.clear();
    encipher_ = nullptr;
    decipher_ = nullptr;
    reportedKeys_.clear();
    failureLogged_ = false;
}

// Rows already stored are not rewritten: getString hands texts written before this call to the new
// `decipher_`.
void SettingsStore::setStringCipher(Encipher encipher, Decipher decipher) {
    encipher_ = std::move(encipher);
    decipher_ = std::move(decipher);
}

// Statements go first, because sqlite3_close refuses to close a connection that still has some.
// Finalizing null does nothing, so this also works on a half-opened store or when called twice.
void SettingsStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

namespace {

bool isDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// After the open, `rc` carries the first failure past the remaining steps to one exit. On return
// either the connection and all three statements are ready or all four pointers are null.
SettingsStore::OpenResult SettingsStore::openAt(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed.
        close();
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    // Waits up to two seconds for another connection's lock before a statement reports busy.
    sqlite3_busy_timeout(db_, 2000);
    // quick_check is the first statement to read the file, so a file that is not a database or
    // is damaged shows here. Any other failure (busy, permissions, I/O) is not damage: the file
    // is then left alone.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        // The check reports damage as rows of text, not as an error code, so the first row is
        // turned into one.
        if (rc == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            rc = verdict != nullptr && std::string(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    // Ends the check's read before the setup, since the journal mode cannot switch to WAL while
    // another statement is reading.
    sqlite3_finalize(check);
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                           "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)"};
    for (const char* statement : setup) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db_, statement, nullptr, nullptr, nullptr);
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &select_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &upsert_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &delete_, nullptr);
    }
    if (rc != SQLITE_OK) {
        close();
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    return OpenResult::Opened;
}

bool SettingsStore::open() {
    if (db_ != nullptr) {
        return true;
    }
    const std::string path = getDatabasePath();
    OpenResult result = openAt(path);
    // openAt has closed the connection by now, so the file can be renamed. The new start is tried
    // once; a second failure is reported below like any other.
    if (result == OpenResult::Damaged) {
        logAt(LogLevel::Error, kTag, "settings database %s is damaged; moved aside, starting a new one",
              path.c_str());
        const std::string aside = path + ".corrupt";
        // On some platforms rename does not replace an existing file. Only the latest damaged
        // database is therefore kept.
        std::remove(aside.c_str());
        std::rename(path.c_str(), aside.c_str());
        // These side files belong to the old database; left in place, SQLite could apply them to
        // the new one of the same name.
        std::remove((path + "-wal").c_str());
        std::remove((path + "-shm").c_str());
        result = openAt(path);
    }
    if (result == OpenResult::Opened) {
        failureLogged_ = false;
        return true;
    }
    if (!failureLogged_) {  // once until it works again, not on every read of a frame
        logAt(LogLevel::Error, kTag, "cannot open the settings database %s", path.c_str());
        failureLogged_ = true;
    }
    return false;
}

std::optional<std::string> SettingsStore::read(const std::string& key) {
    if (!open()) {
        return std::nullopt;
    }
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> value;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        // The text is fetched before its size, since fetching may convert it and change the byte
        // count. It must be copied before the reset below, which ends the pointer's life.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        const int size = sqlite3_column_bytes(select_, 0);
        // A NULL in the column reads as an empty text, so the key still counts as present.
        value = text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    } else if (rc != SQLITE_DONE) {
        logAt(LogLevel::Error, kTag, "cannot read a setting: %s", sqlite3_errmsg(db_));
    }
    // A statement left unfinished would keep its read transaction open.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

bool SettingsStore::write(const std::string& key, const std::string& value) {
    if (!open()) {
        logAt(LogLevel::Error, kTag, "cannot store a setting: the database is not open");
        return false;
    }
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(upsert_);  // autocommit: committed when this returns
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
        logAt(LogLevel::Error, kTag, "cannot store a setting: %s", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool SettingsStore::has(const std::string& key) { return read(key).has_value(); }

bool SettingsStore::remove(const std::string& key) {
    if (!open()) {
        return false;
    }
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    if (rc != SQLITE_DONE) {
        logAt(LogLevel::Error, kTag, "cannot remove a setting: %s", sqlite3_errmsg(db_));
        return false;
    }
    // An absent key deletes no row and gives false without a log line.
    return sqlite3_changes(db_) > 0;
}

std::optional<std::string> SettingsStore::rawValue(const std::string& key) { return read(key); }

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    const auto text = read(key);
    if (!text) return defaultValue;
    // Only these exact spellings count; "TRUE" or "yes" gives the default.
    if (*text == "true" || *text == "1") return true;
    if (*text == "false" || *text == "0") return false;
    return defaultValue;
}

bool SettingsStore::setBool(const std::string& key, bool value) { return write(key, value ? "true" : "false"); }

int SettingsStore::getInt(const std::string& key, int defaultValue) {
    const auto text = read(key);
    if (!text || text->empty() || std::isspace(static_cast<unsigned char>((*text)[0]))) {
        return defaultValue;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    // Catches trailing text such as "12px" and numbers that fit a long long but not an int:
    // 3000000000 gives the default.
    if (end != text->c_str() + text->size() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

bool SettingsStore::setInt(const std::string& key, int value) { return write(key, std::to_string(value)); }

float SettingsStore::getFloat(const std::string& key, float defaultValue) {
    const auto text = read(key);
    if (!text) return defaultValue;
    return parseFloating<float>(*text, [](const char* s, char** e) { return std::strtof(s, e); })
        .value_or(defaultValue);
}

bool SettingsStore::setFloat(const std::string& key, float value) {
    // Nine significant digits bring a finite float back unchanged: 0.1f is stored as 0.100000001.
    return write(key, formatNumber("%.9g", static_cast<double>(value)));
}

double SettingsStore::getDouble(const std::string& key, double defaultValue) {
    const auto text = read(key);
    if (!text) return defaultValue;
    return parseFloating<double>(*text, [](const char* s, char** e) { return std::strtod(s, e); })
        .value_or(defaultValue);
}

bool SettingsStore::setDouble(const std::string& key, double value) {
    // A double needs seventeen digits for the same: 0.1 is stored as 0.10000000000000001.
    return write(key, formatNumber("%.17g", value));
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) {
    const auto text = read(key);
    if (!text) {
        return defaultValue;
    }
    if (text->empty() || *text == defaultValue || !decipher_) {
        return *text;
    }
    if (auto plain = decipher_(*text)) {
        return *plain;
    }
    // Reopening or changing the path does not clear this set, so a reported key stays quiet until
    // resetForTesting.
    if (reportedKeys_.insert(key).second) {
        logAt(LogLevel::Error, kTag, "stored value of %s does not decipher; using the default", key.c_str());
    }
    return defaultValue;
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
    return write(key, encipher_ ? encipher_(value) : value);
}

}  // namespace engine
