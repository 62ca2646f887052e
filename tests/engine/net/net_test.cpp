/*
 * Checks percent encoding, the filter that decides which links may be opened, the recording opener
 * that applies such a check, and the switchable reachability flag. The first two tests run tables
 * of input and expected result and stream the input into the failure message. The other two take a
 * fresh object through a short sequence of calls. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/net/link_opener.h"
#include "engine/net/reachability.h"
#include "engine/net/url.h"

namespace engine::net {
namespace {

TEST(Url, PercentEncodeLeavesOnlyUnreservedCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The zero-byte row passes its length, since a string built from the bare literal would stop
    // at the zero and test just "a".
    const Case cases[] = {
        {"com.maker.game_2", "com.maker.game_2"},
        {"a b", "a%20b"},
        {"x&y=1#z", "x%26y%3D1%23z"},
        {"../?%", "..%2F%3F%25"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
    }
}

TEST(Url, OnlyPlainWebAndStoreLinksAreOpenable) {
    struct Case {
        std::string link;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/details?id=com.a.b", true},
        {"http://example.org", true},
        {"market://details?id=com.a.b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a.org/x y", false},
        {"https://a.org/x\ny", false},
        {"https://a.org/x\\y", false},
        {"-https://a.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableLink(c.link), c.openable) << c.link;
    }
}

TEST(LinkOpener, RecordsCheckedLinksAndRefusesOthers) {
    RecordingLinkOpener opener;
    EXPECT_TRUE(opener.open("https://example.org/a"));
    EXPECT_FALSE(opener.open("https://example.org/a; rm -rf ~"));
    EXPECT_TRUE(opener.open("market://details?id=x"));
    // Accepted links are kept in call order, and the refused one between them leaves no entry.
    EXPECT_EQ(opener.opened(),
              (std::vector<std::string>{"https://example.org/a", "market://details?id=x"}));
}

TEST(Reachability, StartsOnlineAndCanBeSwitched) {
    Reachability reachability;
    EXPECT_TRUE(reachability.isInternetReachable());
    reachability.setInternetReachable(false);
    EXPECT_FALSE(reachability.isInternetReachable());
}

}  // namespace
}  // namespace engine::net
