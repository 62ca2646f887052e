#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace testing_support {

// A file size limit stands in for a full disk: a write that would grow a file past it fails
// instead of raising SIGXFSZ, until lift() (or the end of the scope) restores the limit there
// was. The limit holds for the whole process: use it in a death test or a test of its own.
class FullDisk {
public:
    explicit FullDisk(std::uintmax_t bytes = 64 * 1024) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit full = before_;
        full.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() { lift(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void lift() const { setrlimit(RLIMIT_FSIZE, &before_); }

private:
    rlimit before_{};
};

}  // namespace testing_support
