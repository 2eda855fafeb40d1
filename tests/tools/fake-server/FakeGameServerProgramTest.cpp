// The fake-game-server program as the desktop host runs it: it prints its port, serves,
// and ends when told to.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpGet.h"

// Runs the server program as a real child process and checks it from outside, through its standard
// output, its HTTP port and its exit status. spawnServer() starts it with a pipe on stdout,
// firstLine() waits for the port and exitStatus() reaps the child. The caller owns the process id
// and the pipe's read end, so each test waits for the child and then closes the descriptor.
extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's stdout
};

Child spawnServer(std::vector<std::string> args) {
    Child child;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    args.insert(args.begin(), FAKE_GAME_SERVER_PROGRAM);
    std::vector<char*> argv;
    // These pointers refer into args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, FAKE_GAME_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) {
        child.pid = -1;
    }
    // With the parent's write end closed as well, a child that exits early gives the reader end of
    // file instead of a long wait.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// The first line the child prints; "" when none comes within the cap.
std::string firstLine(int fd) {
    // Takes one byte at a time so that nothing after the newline is consumed. It gives up after 64
    // characters or 30 seconds without a byte, and returns what it has.
    std::string line;
    for (int i = 0; i < 64; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0) break;
        char c;
        if (::read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

int exitStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal gives 128 plus its number, so an unhandled SIGTERM (15) would
    // show as 143, not 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FakeServerProgram, PrintsItsPortServesAndStopsOnRequest) {
    Child child = spawnServer({"--max-seconds", "120"});
    ASSERT_GT(child.pid, 0);
    const std::string port = firstLine(child.out);
    ASSERT_FALSE(port.empty());
    ASSERT_EQ(port.find_first_not_of("0123456789"), std::string::npos) << port;

    const std::string base = "http://127.0.0.1:" + port + "/?key=" GAME_REQUEST_KEY "&version=4&os=a&request=";
    const auto offers = testsupport::httpGet(base + "request_inapp");
    EXPECT_EQ(offers.status, 200);
    const auto doc = testsupport::parseJson(offers.body);
    ASSERT_TRUE(doc.IsArray());
    EXPECT_GT(doc.Size(), 0u) << "the program starts with offers to show";
    EXPECT_EQ(testsupport::httpGet(base + "request_sending").body, "[]");

    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(exitStatus(child.pid), 0);
    ::close(child.out);
}

TEST(FakeServerProgram, RefusesBadArguments) {
    // 70000 is above the highest port, 65535; the last case leaves out the option's value.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--port", "70000"}, {"--max-seconds", "0"}, {"--what"}, {"--port"}}) {
        Child child = spawnServer(args);
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(exitStatus(child.pid), 2) << args[0];
        ::close(child.out);
    }
}

}  // namespace
