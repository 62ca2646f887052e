#pragma once

#include <string>
#include <vector>

namespace engine::net {

// Opens a link in the platform's browser or store. `open` refuses links that `isOpenableLink`
// rejects and returns false for them; a platform opener receives only checked links and must pass
// the link as one argument to the program it starts, never through a shell.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    bool open(const std::string& link);

protected:
    // Hands a checked link to the platform; returns whether the platform accepted it.
    virtual bool launch(const std::string& link) = 0;
};

// Headless opener: keeps the links it opened, in order, and starts nothing.
class RecordingLinkOpener final : public LinkOpener {
public:
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool launch(const std::string& link) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace engine::net
