// fake-game-server: runs the fake game server for the desktop host. Prints the port it
// listens on (127.0.0.1 only) as one line, then serves until it is told to stop, its
// parent process ends, or the time limit runs out.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tools/fake-server/DemoState.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: fake-game-server [--port N] [--key KEY] [--max-seconds S]\n"
                 "  --port N         port on 127.0.0.1 (default 0: the system chooses)\n"
                 "  --key KEY        request key expected (default: the build's key)\n"
                 "  --max-seconds S  stop after S seconds (default 3600)\n");
}

bool readNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fakeserver::FakeGameServer::Options options;
    long maxSeconds = 3600;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        if (arg == "--port" && i + 1 < argc && readNumber(argv[i + 1], 0, 65535, value)) {
            options.port = static_cast<std::uint16_t>(value);
            ++i;
        } else if (arg == "--key" && i + 1 < argc) {
            options.requestKey = argv[++i];
        } else if (arg == "--max-seconds" && i + 1 < argc && readNumber(argv[i + 1], 1, 7 * 24 * 3600, value)) {
            maxSeconds = value;
            ++i;
        } else {
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // Signals are taken synchronously below, so block them before any thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;  // the parent is already gone

    try {
        fakeserver::FakeGameServer server(options);
        fakeserver::addDemoState(server);
        std::printf("%u\n", static_cast<unsigned>(server.port()));
        std::fflush(stdout);

        const std::time_t end = std::time(nullptr) + maxSeconds;
        while (std::time(nullptr) < end && getppid() == parent) {
            timespec step{0, 200 * 1000 * 1000};
            const int signal = sigtimedwait(&stopSignals, nullptr, &step);
            if (signal > 0) break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
