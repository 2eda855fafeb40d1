#include "toolkit/WSupport.h"

#include <cmath>

std::vector<std::string> WSupport::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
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
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return;
    }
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
    const double angle = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    return engine::Vec2(static_cast<float>(cx + radius * std::sin(angle)), static_cast<float>(cy + radius * std::cos(angle)));
}

engine::Vec2 WSupport::getPointInCircle(engine::Vec2 centre, float radius, float degrees) {
    return getPointInCircle(centre.x, centre.y, radius, degrees);
}

bool WSupport::equalRect(engine::Rect a, engine::Rect b) {
    // std::trunc rather than a cast to int: edges beyond the int range must not be undefined.
    return std::trunc(a.getMinX()) == std::trunc(b.getMinX()) && std::trunc(a.getMaxX()) == std::trunc(b.getMaxX()) &&
           std::trunc(a.getMinY()) == std::trunc(b.getMinY()) && std::trunc(a.getMaxY()) == std::trunc(b.getMaxY());
}
