/*
 * Builds text from printf-style formats and number lists, and guards the return of nodes to their
 * pool, where a parked node is skipped so a second return does nothing.
 */
#include "gameplay/BoardSupport.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "engine/scene/Node.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"

std::string formatName(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) {
        return std::string();
    }
    // The count leaves out the terminator, so 255 characters still fit the buffer while 256 take
    // the second pass.
    if (static_cast<size_t>(written) < sizeof buffer) {
        return std::string(buffer, static_cast<size_t>(written));
    }
    std::string out(static_cast<size_t>(written) + 1, '\0');
    // The first pass used up the argument list, so it has to be started again.
    va_start(args, format);
    std::vsnprintf(&out[0], out.size(), format, args);
    va_end(args);
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string fillNumbers(const std::string& format, std::initializer_list<int> values) {
    std::string out = format;
    for (int value : values) {
        out = WSupport::formatText(out, value);
    }
    return out;
}

void giveBackToPool(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    WPoolManager* pools = WPoolManager::getInstance();
    if (pools->isParked(node)) {
        return;
    }
    pools->privateCleanObject(node);
}
