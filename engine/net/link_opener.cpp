/*
 * Checks a link first and hands it to the virtual launch only when it passes.
 */
#include "engine/net/link_opener.h"

#include "engine/net/url.h"

namespace engine::net {

bool LinkOpener::open(const std::string& link) {
    if (!isOpenableLink(link)) {
        return false;
    }
    return launch(link);
}

bool RecordingLinkOpener::launch(const std::string& link) {
    opened_.push_back(link);
    return true;
}

}  // namespace engine::net
