#include "backends/sdl/DesktopLinkOpener.h"

#include "engine/app/LinkPolicy.h"
#include "engine/log/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace furrow {

std::vector<std::string> openerArguments(std::string_view program, std::string_view url) {
    return {std::string(program), std::string(url)};
}

bool DesktopLinkOpener::open(const std::string& url) {
    // A leading '-' would read as an option of the handler; checked links never start with one.
    if (url.empty() || url.front() == '-') {
        log::warn("link opener: refused '{}': not a link", printableForLog(url));
        return false;
    }
    std::vector<std::string> arguments = openerArguments(program_, url);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The handler reads nothing from our terminal, runs in a process group of its own (a Ctrl-C
    // meant for the game leaves the browser alone) and starts with no signals blocked.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        log::warn("link opener: could not start {}: {} (is it installed?)", program_, std::strerror(result));
        return false;
    }
    // Fire and forget, but leave no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace furrow
