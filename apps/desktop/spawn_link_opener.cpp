/*
 * Starts one child process per opened link and keeps its pid in `running_` until a wait has
 * collected it, so ended children do not pile up as zombies.
 */
#include "apps/desktop/spawn_link_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace desktop {

SpawnLinkOpener::SpawnLinkOpener(std::string program) : program_(std::move(program)) {}

SpawnLinkOpener::~SpawnLinkOpener() {
    reap();
}

bool SpawnLinkOpener::launch(const std::string& link) {
    std::string program = program_;
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    running_.push_back(child);
    return true;
}

size_t SpawnLinkOpener::reap() {
    std::erase_if(running_, [](pid_t child) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        // Zero means still running, so the pid stays; ECHILD means there is no such child left to
        // wait for, so it goes too.
        return done == child || (done < 0 && errno == ECHILD);
    });
    return running_.size();
}

void SpawnLinkOpener::waitAll() {
    for (pid_t child : running_) {
        int status = 0;
        // A signal can cut the wait short.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    running_.clear();
}

}  // namespace desktop
