// Small routines the whole game shares: string splitting and replacing, text formatting,
// heading and circle geometry, rectangle comparison, frame animations from numbered picture
// names, and the texture checks with their per-name answer cache.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class Animate;
}

class WSupport {
public:
    // The pieces between separators; empty pieces are kept, except a trailing one.
    static std::vector<std::string> split(const std::string& text, char separator);
    // Count -1: every occurrence, never matching inside inserted text. Otherwise `count` times
    // the first occurrence from the start (inserted text may match again). Nothing for "".
    static void replaceString(std::string& text, const std::string& from, const std::string& to, int count);
    // Count -1: every occurrence; otherwise the last `count` occurrences.
    static void replaceChar(std::string& text, const char& from, const char& to, int count);

    // Texts of the text table are data, never printf formats: the first "%d" becomes the decimal
    // value, "%%" becomes "%", everything else (a second "%d", "%s") is copied literally.
    static std::string formatText(const std::string& text, int value);

    // Heading from (x1, y1) to (x2, y2) in degrees, clockwise from +Y (0 up, 90 right).
    static float getDirectionByRotate(float x1, float y1, float x2, float y2);
    static float countDistance(float x1, float y1, float x2, float y2);
    static float getDirectionByRotate(engine::Vec2 a, engine::Vec2 b);
    static float countDistance(engine::Vec2 a, engine::Vec2 b);
    // The point at `degrees` (same convention as the heading) and `radius` from the centre.
    static engine::Vec2 getPointInCircle(float cx, float cy, float radius, float degrees);
    static engine::Vec2 getPointInCircle(engine::Vec2 centre, float radius, float degrees);
    // The four edges compared after truncation towards zero: rectangles whose edges all lie
    // strictly between -1 and 1 equal the zero rectangle.
    static bool equalRect(engine::Rect a, engine::Rect b);

    static std::string convertIntToString(int n);
    // The leading integer after optional white space and sign, clamped to int; 0 when none.
    static int convertStringToInt(const std::string& text);
    // Groups of three digits separated by "." ("-" kept in front).
    static std::string convertMoneyAndAddDot(long long n);
    // Divided by 1000 until 9999 or less, then "." and the first two digits of the last
    // remainder written with three digits (only when it is 10 or more) and "K", "M" or "B" for
    // one, two or three divisions: 12050 -> "12.05K", 12005 -> "12K". No division, or more than
    // three, gives the plain number. Negative numbers: "-" and the text of the absolute value.
    static std::string convertMoneyAndAddText(long long n);
    // "mm:ss" ("%02d:%02d", minutes may pass 99); "00:00" for zero or less.
    static std::string convertIntToTime(int seconds);
    // Comma-separated lists; each piece read by convertStringToInt.
    static std::vector<int> convertStringtoVectorInt(const std::string& text);
    static std::string convertVectorIntToString(const std::vector<int>& values);
    // A space after every n characters (UTF-8 code points) that follow each other without a
    // space, unless the run ends there; n <= 0 leaves the text as it is.
    static std::string addSpaceInStdString(const std::string& text, int n);
    // True when the lower-cased text holds a byte other than a to z, 0 to 9 and those in
    // `allowed`; `allowSpace` also lets the space through.
    static bool isSpecialCharacterInString(const std::string& text, bool allowSpace, const std::string& allowed);
    // Both coordinates equal after truncation towards zero.
    static bool equalVec2(engine::Vec2 a, engine::Vec2 b);

    // A frame animation over the pictures `pattern` (one "%d") numbered from `from` to `to`, up
    // or down, `delay` seconds each, played once; it stops at the first missing picture (logged
    // when asked) and may hold no frame at all (it then ends at once).
    static engine::Animate* createAnimateFrom(const std::string& pattern, int from, int to, float delay, bool log);

    // Whether the picture `name` can be shown. Answers are remembered for the run, except for
    // names under the writable folder (downloads), which are tested each time. A picture loaded
    // here gets a sprite frame of its name covering the whole texture.
    static bool checkTextureCache(const std::string& name, bool log);
    // Whether an engine sprite can be made from the picture file; no cache.
    static bool checkTextureFile(const char* name, bool log);
    // Forgets every remembered answer.
    static void clearTextureChecksForTesting();
};
