// Routines the whole game shares: stored-key hashing, the per-level random digits that make
// every level start the same way, remaining-time texts and UTF-8 character counts.
#pragma once

#include <map>
#include <string>
#include <vector>

class GameFunction {
public:
    GameFunction() = delete;

    // The stored key of a logical settings name: lower-case MD5 hex of its bytes.
    static std::string _getKey(std::string name);

    // Reloads the digits of "data1.txt": line i (from 0) belongs to level i + 1.
    static void readRandom();
    // The next value handed out is the first of a level's list again.
    static void resetRandom();
    // The next value for the level of zero-based index `levelIndex`: its file digits first, then
    // uniform draws in [min, max] from the shared engine, which are kept in the level's list.
    static int randomIntegerForLevelGame(const int& levelIndex, const int& min, const int& max);
    // Replaces the list stored under `key` (the key is used as given).
    static void setRandom(const int& key, const std::vector<int>& digits);
    // Draws are kept in memory only.
    static void saveRandom();

    // Time left until `target` (ms since the epoch); "00:00:00" / "00h:00m:00s" once reached.
    static std::string countDownTime(const double& target, const bool& withUnits);
    // A duration as "[Dd ]HH:MM:SS" or "[Dd ]HHh:MMm:SSs".
    static std::string convertIntToTime(const double& milliseconds, const bool& withUnits);
    static bool isTimeZero(const std::string& text);
    // Characters of a UTF-8 text; 0 when a step starts on a byte that cannot start a character.
    static int utf8_strlen(const std::string& text);

    // The digit lists of a "data1.txt" text, keyed by level (from 1).
    static std::map<int, std::vector<int>> parseRandomDigits(const std::string& text);

    // Wall-clock milliseconds since the epoch, the time base of every stored moment.
    static double nowMilliseconds();

    static unsigned int _indexRandom;
    static std::map<int, std::vector<int>> _lstRandomContent;

private:
    static int drawUniform(int min, int max);
};
