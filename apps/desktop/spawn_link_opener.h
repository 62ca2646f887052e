#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/net/link_opener.h"

namespace desktop {

// Opens checked links with a desktop program (xdg-open by default), started with posix_spawnp:
// the link is the program's one argument, never seen by a shell. Started programs are not
// waited for while they run; `reap` collects the ones that have ended.
class SpawnLinkOpener final : public engine::net::LinkOpener {
public:
    explicit SpawnLinkOpener(std::string program = "xdg-open");
    ~SpawnLinkOpener() override;
    SpawnLinkOpener(const SpawnLinkOpener&) = delete;
    SpawnLinkOpener& operator=(const SpawnLinkOpener&) = delete;

    // Collects programs that have ended; returns how many are still running.
    size_t reap();
    // Blocks until every started program has ended.
    void waitAll();

protected:
    // True when the program was started.
    bool launch(const std::string& link) override;

private:
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace desktop
