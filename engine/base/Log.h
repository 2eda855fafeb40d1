// The engine's log: printf-style lines at four levels, one sink, callable from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Receives one formatted line per call, without prefix or trailing newline.
using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& text)>;

// Debug-level line under the default tag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Debug-level line under `tag` (the entry hook logs under "main").
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line at any level.
void logAt(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Replaces the sink; an empty function restores the default one (standard error).
// Sink calls are serialised, so a sink needs no lock of its own.
void setLogSink(LogSink sink);

const char* logLevelName(LogLevel level);

namespace testing {

class LogCapture;
void appendCapturedLine(LogCapture* capture, const std::string& text);

// Collects every line logged during its lifetime, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
    void clear();

private:
    friend void appendCapturedLine(LogCapture* capture, const std::string& text);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace testing
}  // namespace engine
