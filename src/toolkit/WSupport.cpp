/*
 * Gives the game stateless helpers for text, numbers, angles and rectangles, plus picture checks
 * that do keep state. Number lists go through split and then convertStringToInt. createAnimateFrom
 * builds each name with formatText, has checkTextureCache make sure a frame exists under that
 * name, then fetches the frame by it. The remembered answers live in one function-local map, which
 * clearTextureChecksForTesting empties without touching the engine's own caches.
 */
#include "toolkit/WSupport.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

std::vector<std::string> WSupport::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "a,,b," the pieces are "a", "" and "b": after the last separator start equals the size
    // and the loop ends, so no empty tail is added. Empty text gives no pieces.
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void WSupport::replaceString(std::string& text, const std::string& from, const std::string& to, int count) {
    if (from.empty()) {
        return;
    }
    if (count == -1) {
        // Searching on from behind the inserted text keeps the loop finite when `to` contains
        // `from`: "aa" with "a" to "ba" becomes "baba".
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return;
    }
    // Each round searches from the front again, so "aa" with "a" to "ba" and count 2 becomes
    // "bbaa". A count of zero, or a negative one other than -1, changes nothing.
    for (int i = 0; i < count; ++i) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos) {
            return;
        }
        text.replace(at, from.size(), to);
    }
}

void WSupport::replaceChar(std::string& text, const char& from, const char& to, int count) {
    if (count == -1) {
        for (char& c : text) {
            if (c == from) {
                c = to;
            }
        }
        return;
    }
    // Here i is one past the character looked at, so the unsigned index can stop at zero without
    // wrapping. "a-b-c" with count 1 loses its second dash and keeps the first.
    for (std::size_t i = text.size(); i > 0 && count > 0; --i) {
        if (text[i - 1] == from) {
            text[i - 1] = to;
            --count;
        }
    }
}

std::string WSupport::formatText(const std::string& text, int value) {
    std::string out;
    out.reserve(text.size() + 10);
    bool placed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both characters of a pair are consumed together, so "%%d" yields the text "%d" and not
        // the number. A percent sign at the very end has no partner and is copied. "%d/%d" with 3
        // gives "3/%d".
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (text[i + 1] == 'd' && !placed) {
                out += std::to_string(value);
                placed = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

float WSupport::getDirectionByRotate(float x1, float y1, float x2, float y2) {
    // The x difference goes first into atan2, which turns the usual angle from +X into one from
    // +Y. A target straight to the left gives -90, not 270, and two identical points give 0.
    return static_cast<float>(std::atan2(x2 - x1, y2 - y1) * 180.0f / 3.1415927f);
}

float WSupport::countDistance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float WSupport::getDirectionByRotate(engine::Vec2 a, engine::Vec2 b) { return getDirectionByRotate(a.x, a.y, b.x, b.y); }

float WSupport::countDistance(engine::Vec2 a, engine::Vec2 b) { return countDistance(a.x, a.y, b.x, b.y); }

engine::Vec2 WSupport::getPointInCircle(float cx, float cy, float radius, float degrees) {
    // Sine belongs to x and cosine to y to match getDirectionByRotate: 90 degrees at radius 10
    // lands 10 to the right of the centre.
    const double angle = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    return engine::Vec2(static_cast<float>(cx + radius * std::sin(angle)), static_cast<float>(cy + radius * std::cos(angle)));
}

engine::Vec2 WSupport::getPointInCircle(engine::Vec2 centre, float radius, float degrees) {
    return getPointInCircle(centre.x, centre.y, radius, degrees);
}

// Edges are compared, not sizes, so widths may differ slightly: a left edge at 10.2 matches one at
// 10.9 but not one at 11.0.
bool WSupport::equalRect(engine::Rect a, engine::Rect b) {
    // std::trunc rather than a cast to int: edges beyond the int range must not be undefined.
    return std::trunc(a.getMinX()) == std::trunc(b.getMinX()) && std::trunc(a.getMaxX()) == std::trunc(b.getMaxX()) &&
           std::trunc(a.getMinY()) == std::trunc(b.getMinY()) && std::trunc(a.getMaxY()) == std::trunc(b.getMaxY());
}

std::string WSupport::convertIntToString(int n) {
    return std::to_string(n);
}

int WSupport::convertStringToInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // One sign at most is consumed, so "--5" meets no digit next and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        any = true;
        // Growth stops once the value has passed 2147483648, so a very long digit string cannot
        // overflow long long. The remaining digits are still skipped, and the value is already
        // beyond both limits used below.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string WSupport::convertMoneyAndAddDot(long long n) {
    const bool negative = n < 0;
    // Subtracting in unsigned arithmetic also works for the smallest long long, whose positive
    // counterpart does not fit the signed type.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits still to come form whole groups: for 1234567 that is
        // before index 1 and index 4, giving "1.234.567". The i > 0 test keeps "123" from starting
        // with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

std::string WSupport::convertMoneyAndAddText(long long n) {
    if (n < 0) {
        const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(n);
        // The magnitude of the smallest long long cannot be passed to the recursive call, so it is
        // written in full, as other amounts beyond three divisions are.
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return std::to_string(n);
        return "-" + convertMoneyAndAddText(static_cast<long long>(magnitude));
    }
    long long value = n;
    long long remainder = 0;
    int divisions = 0;
    while (value > 9999) {
        // Each round overwrites the remainder, so just the last one reaches the text: 12345678
        // goes to 12345 and then to 12 with 345 left, giving "12.34M".
        remainder = value % 1000;
        value /= 1000;
        ++divisions;
    }
    if (divisions == 0 || divisions > 3) return std::to_string(n);
    std::string out = std::to_string(value);
    // A remainder of 50 is padded to "050" and shows as ".05". Below 10 the two digits kept would
    // be "00", so the fraction is left out. Digits are cut, not rounded.
    if (remainder >= 10) {
        char three[8];
        std::snprintf(three, sizeof three, "%03lld", remainder);
        out += ".";
        out.append(three, 2);
    }
    static const char* const kSuffix[] = {"", "K", "M", "B"};
    return out + kSuffix[divisions];
}

std::string WSupport::convertIntToTime(int seconds) {
    if (seconds <= 0) return "00:00";
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::vector<int> WSupport::convertStringtoVectorInt(const std::string& text) {
    std::vector<int> out;
    for (const std::string& piece : split(text, ',')) out.push_back(convertStringToInt(piece));
    return out;
}

std::string WSupport::convertVectorIntToString(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out.push_back(',');
        out += std::to_string(values[i]);
    }
    return out;
}

std::string WSupport::addSpaceInStdString(const std::string& text, int n) {
    if (n <= 0) return text;
    std::string out;
    int run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        // A sequence cut off at the end of the text claims just the bytes that exist, so i stops
        // exactly at the size.
        length = std::min(length, text.size() - i);
        if (text[i] == ' ') {
            run = 0;
        } else {
            // The space is written when the next character arrives, not when the run fills up, so
            // a full run at the end or before an existing space gets none.
            if (run == n) {
                out.push_back(' ');
                run = 0;
            }
            ++run;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

bool WSupport::isSpecialCharacterInString(const std::string& text, bool allowSpace, const std::string& allowed) {
    for (char raw : text) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) continue;
        if (allowSpace && c == ' ') continue;
        if (allowed.find(c) != std::string::npos) continue;
        return true;
    }
    return false;
}

bool WSupport::equalVec2(engine::Vec2 a, engine::Vec2 b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

namespace {

enum TextureAnswer { kNotTested = 0, kAvailable = 1, kMissing = 2 };

std::map<std::string, int>& textureAnswers() {
    static std::map<std::string, int> answers;
    return answers;
}

}  // namespace

bool WSupport::checkTextureCache(const std::string& name, bool log) {
    if (name.empty()) {
        return false;
    }
    std::map<std::string, int>& answers = textureAnswers();
    // The writable path may stand anywhere in the name. For such names the stored answer is
    // skipped on reading, since a file missing now may have been downloaded by the next call.
    const bool download = name.find(engine::FileSystem::getInstance()->writablePath()) != std::string::npos;
    if (!download) {
        const auto known = answers.find(name);
        if (known != answers.end() && known->second != kNotTested) {
            return known->second == kAvailable;
        }
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->contains(name)) {
        answers[name] = kAvailable;
        return true;
    }
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->load(name)) {
        const engine::Size size = texture->getContentSize();
        // The frame is stored under the picture's own name, which is what lets createAnimateFrom
        // find it afterwards.
        frames->add(engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height)), name);
        answers[name] = kAvailable;
        return true;
    }
    answers[name] = kMissing;
    if (log) {
        engine::log("Error 'checkTextureCache': %s", name.c_str());
    }
    return false;
}

bool WSupport::checkTextureFile(const char* name, bool log) {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    if (engine::Sprite::create(name) != nullptr) {
        return true;
    }
    if (log) {
        engine::log("Error 'checkTextureFile': %s", name);
    }
    return false;
}

void WSupport::clearTextureChecksForTesting() { textureAnswers().clear(); }

engine::Animate* WSupport::createAnimateFrom(const std::string& pattern, int from, int to, float delay, bool log) {
    // Widening before the subtraction keeps the distance from overflowing when the two ends lie
    // far apart in the int range.
    const long long span = to > from ? static_cast<long long>(to) - from : static_cast<long long>(from) - to;
    const int step = to > from ? 1 : (to < from ? -1 : 0);
    engine::RefVector<engine::SpriteFrame> collected;
    for (long long i = 0; i <= span; ++i) {
        const int number = static_cast<int>(from + i * step);
        const std::string name = formatText(pattern, number);
        if (!checkTextureCache(name, log)) {
            if (log) {
                engine::log("Error 'createAnimateFrom': %s", name.c_str());
            }
            break;
        }
        collected.push_back(engine::SpriteFrameCache::getInstance()->find(name));
    }
    return engine::Animate::create(engine::Animation::create(collected, delay, 1));
}
