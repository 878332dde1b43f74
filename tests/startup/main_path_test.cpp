// The program as its user starts it: the real executable through `main`, on the offscreen
// platform with no port to find, ended by Esc or by the close box. It ends with status 0 and
// makes nothing of its command line, not even the options that Qt would take for itself. A
// COMDLG_PORTS that names no directory is told of once on standard error.

#include "pty_pair.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Finished {
    bool ended = false; // within the time allowed
    int status = 0;
    std::string output;
};

// Runs the program with the arguments, gathering its standard output until it ends, and its
// standard error at the end of the file `errors` if one is given; a program still running after
// `allowed` is killed.
Finished RunProgram(const std::vector<std::string>& arguments, std::chrono::seconds allowed,
                    const std::string& errors = {}) {
    Finished finished;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return finished;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return finished;
    }
    const auto deadline = Clock::now() + allowed;
    pollfd output{pipeFds[0], POLLIN, 0};
    char chunk[256];
    while (Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (poll(&output, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        const ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0) {
            finished.ended = true; // the program's end closed the pipe
            break;
        }
        finished.output.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (!finished.ended) {
        kill(pid, SIGKILL);
    }
    waitpid(pid, &finished.status, 0);
    return finished;
}

// Whether anything opened the file since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(inotify_add_watch(fd_, path.c_str(), IN_OPEN)) {}
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool valid() const { return fd_ >= 0 && watch_ >= 0; }
    bool opened() const {
        alignas(inotify_event) char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
    int watch_;
};

class MainPath : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_PLUGIN_PATH", COMDLG_DRIVER_PLUGINS, 1);
    }
    void TearDown() override {
        std::fputs(Errors().c_str(), stderr); // what the program said stays in the test's log
        std::remove(styleSheet.c_str());
        std::remove(errors.c_str());
    }

    // Starts the program with the driver ending it by `ending`; its standard error is added to
    // the file `errors`.
    Finished Start(const char* ending, const std::vector<std::string>& options = {}) {
        setenv("QT_QPA_GENERIC_PLUGINS", (std::string("comdlgkeydriver:") + ending).c_str(), 1);
        std::vector<std::string> arguments{COMDLG_TOOL_PATH};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunProgram(arguments, 60s, errors);
    }

    // What the program's runs in this test wrote to their standard error.
    std::string Errors() const {
        std::ifstream file(errors);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    testsupport::PortDirectory ports; // empty: the probe finds nothing
    const std::string styleSheet = ports.path() + "/red.qss";
    const std::string errors = ports.path() + "/errors.txt";
};

// How many times `line` stands as a whole line in `text`.
std::size_t CountLines(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        count += text.compare(start, stop - start, line) == 0 ? 1 : 0;
        start = stop + 1;
    }
    return count;
}

TEST_F(MainPath, EndsWithStatusZeroAfterEscAndAfterTheCloseBox) {
    for (const char* ending : {"escape", "close"}) {
        const Finished finished = Start(ending);
        ASSERT_TRUE(finished.ended) << ending << ": still running; output: " << finished.output;
        EXPECT_NE(finished.output.find("arguments 1\n"), std::string::npos) << ending;
        ASSERT_TRUE(WIFEXITED(finished.status)) << ending;
        EXPECT_EQ(WEXITSTATUS(finished.status), 0) << ending;
    }
}

TEST_F(MainPath, QtsOwnOptionsChangeNothing) {
    std::ofstream(styleSheet) << "* { background: red; }\n";
    OpenWatch watch(styleSheet);
    ASSERT_TRUE(watch.valid());
    const std::vector<std::vector<std::string>> optionSets = {
        {"-style", "fusion"},
        {"-reverse"},
        {"-stylesheet", styleSheet},
        {"-platform", "minimal"},
    };
    for (const auto& options : optionSets) {
        const Finished finished = Start("escape", options);
        ASSERT_TRUE(finished.ended) << options[0] << ": still running";
        // What the program runs with: no argument, the platform that the environment names,
        // left to right, its own look, no style sheet.
        EXPECT_EQ(finished.output,
                  "arguments 1\nplatform offscreen\nlayout ltr\nstyle windows\nstylesheet \n")
            << options[0];
        EXPECT_TRUE(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 0) << options[0];
    }
    EXPECT_FALSE(watch.opened()) << "the style sheet file was read";
}

// The dialog probes all 256 names at start; the warning comes once, not once per name.
TEST_F(MainPath, AVariableThatNamesNoDirectoryIsToldOnceOnStandardError) {
    const std::string missing = ports.path() + "/absent";
    const std::string warning =
        "COMDLG_PORTS=" + missing + " names no directory: no serial ports are mapped";
    setenv("COMDLG_PORTS", missing.c_str(), 1); // the port directory restores it
    const Finished finished = Start("escape");
    ASSERT_TRUE(finished.ended) << "still running; errors: " << Errors();
    EXPECT_TRUE(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 0);
    EXPECT_EQ(CountLines(Errors(), warning), 1u) << Errors();
}

TEST_F(MainPath, ADirectoryOfPortsIsNotWarnedOf) {
    const Finished finished = Start("escape");
    ASSERT_TRUE(finished.ended) << "still running; errors: " << Errors();
    EXPECT_EQ(Errors().find("COMDLG_PORTS"), std::string::npos) << Errors();
}

} // namespace
