/*
 * Formats each line in the caller's thread, then passes it to emit(), which delivers it under one
 * global lock. A line goes to the innermost live LogCapture and to the sink if one is set;
 * standard error gets it only when there is neither. Captures form a stack linked through
 * previous_, and each has a second lock for its lines, taken after the global one when both are
 * needed.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

// One lock serialises sink calls and guards the sink and the capture stack.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

testing::LogCapture*& activeCapture() {
    static testing::LogCapture* capture = nullptr;
    return capture;
}

std::string formatv(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measures only. It works on a copy because a va_list can't be read twice and the second call
    // needs the original.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Covers both an empty result and a formatting error, which vsnprintf reports as a negative
    // length.
    if (length <= 0) {
        return std::string();
    }
    // One extra byte for the terminator, trimmed again below: "a%d" with 42 measures 3, uses 4 and
    // ends as 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

void emit(LogLevel level, const char* tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (testing::LogCapture* capture = activeCapture()) {
        testing::appendCapturedLine(capture, text);
    }
    if (currentSink()) {
        // Runs with the log lock held, and that mutex is not recursive, so a sink must not log or
        // replace the sink itself.
        currentSink()(level, tag ? tag : "", text);
    } else if (activeCapture() == nullptr) {
        std::fprintf(stderr, "%s/%s: %s\n", logLevelName(level), tag ? tag : "", text.c_str());
    }
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatv(format, args);
    va_end(args);
    emit(LogLevel::Debug, "engine", text);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatv(format, args);
    va_end(args);
    emit(LogLevel::Debug, tag, text);
}

void logAt(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatv(format, args);
    va_end(args);
    emit(level, tag, text);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    currentSink() = std::move(sink);
}

namespace testing {

void appendCapturedLine(LogCapture* capture, const std::string& text) {
    // Needed even though emit() holds the global lock, because readers such as lines() take only
    // this one.
    std::lock_guard<std::mutex> lock(capture->mutex_);
    capture->lines_.push_back(text);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    previous_ = activeCapture();
    activeCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    // Captures must end in the reverse order of their creation, as nested scopes do, or the stack
    // would point to the wrong one.
    activeCapture() = previous_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& text) const {
    // Takes no lock of its own, since count() locks the same non-recursive mutex.
    return count(text) > 0;
}

int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compares whole lines: "load" does not match "load done".
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace testing
}  // namespace engine
