/*
 * Exercises address parsing, redirect resolution, PNG decoding under size caps, and a web client
 * that talks to test servers. The parser, redirect and decoder tests are mostly tables. The client
 * tests share a fixture whose requests store their answers in a map under a key. Callbacks run
 * when the test thread drains the main queue, so a test asks first, then waits for a count of
 * answers, then reads the map. The client is built at the first request, which leaves a test room
 * to choose its worker count beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "engine/net/png_decoder.h"
#include "engine/net/web_address.h"
#include "engine/net/web_client.h"
#include "tests/support/web_fixtures.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WebAddress, AcceptsOnlyPlainHttpAndHttpsAddresses) {
    struct Case {
        std::string text;
        // Empty means the text must be refused. Otherwise it holds scheme, host and port, with the
        // port written out even when the text leaves it to the default: 80 for http, 443 for
        // https.
        std::optional<std::string> origin;
        std::string target;
    };
    // Port 0 and port 70000 lie outside 1 to 65535, and 80x is not a number to its end. A fragment
    // is dropped and a query without a path gets a slash in front, so ?x=1#frag becomes /?x=1.
    const Case cases[] = {
        {"http://127.0.0.1:8080/list.json", "http://127.0.0.1:8080", "/list.json"},
        {"https://promo.example.org", "https://promo.example.org:443", "/"},
        {"http://a.org?x=1#frag", "http://a.org:80", "/?x=1"},
        {"http://[::1]:9/x", "http://[::1]:9", "/x"},
        {"ftp://a.org/x", std::nullopt, ""},
        {"file:///etc/passwd", std::nullopt, ""},
        {"market://details?id=x", std::nullopt, ""},
        {"http://user:pw@a.org/", std::nullopt, ""},
        {"http://a.org:0/", std::nullopt, ""},
        {"http://a.org:70000/", std::nullopt, ""},
        {"http://a.org:80x/", std::nullopt, ""},
        {"http:///x", std::nullopt, ""},
        {"http://a.org/x y", std::nullopt, ""},
        {"http://a.org/x\r\nHost: b", std::nullopt, ""},
        {"http://a_b.org/", std::nullopt, ""},
        {"http://a.org/" + std::string(5000, 'x'), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<WebAddress> address = parseWebAddress(c.text);
        // Fatal, since the block below dereferences c.origin whenever an address was parsed.
        ASSERT_EQ(address.has_value(), c.origin.has_value()) << c.text;
        if (address) {
            EXPECT_EQ(address->origin(), *c.origin) << c.text;
            EXPECT_EQ(address->target, c.target) << c.text;
        }
    }
}

TEST(WebAddress, RedirectsResolveAgainstTheAnsweringAddress) {
    // Has a port, a folder and a query, so each kind of location shows what it inherits: //c.org/y
    // keeps just the scheme, /top keeps the origin, and next.json keeps the origin and /icons/ but
    // replaces list.json?v=2.
    const WebAddress from = *parseWebAddress("http://a.org:81/icons/list.json?v=2");
    const std::map<std::string, std::optional<std::string>> cases = {
        {"https://b.org/x", "https://b.org:443/x"},
        {"//c.org/y", "http://c.org:80/y"},
        {"/top", "http://a.org:81/top"},
        {"next.json", "http://a.org:81/icons/next.json"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [location, expected] : cases) {
        const std::optional<WebAddress> to = resolveRedirect(from, location);
        // Both branches must have one common type, so the text is wrapped in an optional and a
        // refused redirect compares equal to nullopt.
        EXPECT_EQ(to ? std::optional<std::string>(to->text()) : std::nullopt, expected) << location;
    }
}

TEST(PngDecoder, DecodesRealFilesAndRefusesOthersBeforeDecoding) {
    const std::string icon = testing_support::makePng(4, 2);
    const DecodedImage decoded = decodePng(icon);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.width, 4);
    EXPECT_EQ(decoded.image.height, 2);
    ASSERT_TRUE(decoded.image.valid());
    // Pixel (3, 1): rows run from the top.
    const std::size_t at = (1 * 4 + 3) * 4;
    // The offset is (1 * 4 + 3) * 4 = 28, the last pixel in a buffer of 4 x 2 pixels with four
    // bytes each, red first.
    EXPECT_EQ(decoded.image.rgba[at], 120);
    EXPECT_EQ(decoded.image.rgba[at + 1], 40);
    EXPECT_EQ(decoded.image.rgba[at + 2], 200);
    EXPECT_EQ(decoded.image.rgba[at + 3], 255);

    struct Case {
        const char* name;
        std::string bytes;
        ImageLimits limits;
        const char* error;
    };
    // Each limit sits below what the 4 x 2 icon needs: a side of 3 against its width of 4, an area
    // of 7 against its 8 pixels, and 16 bytes against a file whose PNG signature and header chunk
    // alone take 33.
    ImageLimits tiny;
    tiny.maxFileBytes = 16;
    ImageLimits narrow;
    narrow.maxSide = 3;
    ImageLimits small;
    small.maxPixels = 7;
    // Empty braces stand for the default limits. Cutting 20 bytes off the end removes the 12-byte
    // end chunk and the tail of the chunk before it. Keeping the first 20 bytes leaves the
    // signature, the header chunk's length and type, and the width, but no height.
    const Case cases[] = {
        {"announces 60000 x 60000",
         testing_support::withAnnouncedSize(icon, 60000, 60000),
         {},
         "above the caps"},
        {"announces 1 x 900000",
         testing_support::withAnnouncedSize(icon, 1, 900000),
         {},
         "above the caps"},
        {"wider than the side cap", icon, narrow, "above the caps"},
        {"more pixels than the area cap", icon, small, "above the caps"},
        {"file above the byte cap", icon, tiny, "above the cap"},
        {"pixel data cut short", icon.substr(0, icon.size() - 20), {}, "broken PNG data"},
        {"header cut short", icon.substr(0, 20), {}, "unreadable PNG header"},
        {"plain text", "this is not a picture", {}, "not a PNG"},
        {"nothing", "", {}, "not a PNG"},
    };
    for (const Case& c : cases) {
        const DecodedImage refused = decodePng(c.bytes, c.limits);
        EXPECT_FALSE(refused.ok()) << c.name;
        EXPECT_NE(refused.error.find(c.error), std::string::npos)
            << c.name << ": " << refused.error;
        // A refusal must not hand back a partly filled picture.
        EXPECT_TRUE(refused.image.rgba.empty()) << c.name;
    }
}

// A web client whose answers are collected by draining the main queue as a frame loop would.
class WebClientTest : public ::testing::Test {
protected:
    // What a callback leaves for the test. A plain request keeps decoded at its default. The time
    // runs from asking until the callback runs, so it includes the wait for the queue to be
    // drained.
    struct Arrival {
        WebResponse response;
        DecodedImage decoded;
        std::chrono::milliseconds after{};
    };

    // Builds the client on the first call and returns the same one afterwards, so later worker
    // counts are ignored. A test that wants its own number must call this before get or getImage.
    WebClient& client(int workers = 2) {
        if (!client_) {
            client_ = std::make_unique<WebClient>(queue, log, &reachability, workers);
        }
        return *client_;
    }

    void get(const std::string& key, const std::string& url, WebLimits limits = quick()) {
        const Clock::time_point started = Clock::now();
        // Key and start time are copied into the callback, because it runs later from the queue,
        // when this call's arguments are gone.
        client().get(
            url,
            [this, key, started](const WebResponse& response) {
                arrivals[key] = {response, {}, elapsed(started)};
            },
            limits);
    }

    void getImage(const std::string& key, const std::string& url, WebLimits limits = quick()) {
        const Clock::time_point started = Clock::now();
        // The decoder's result is kept beside the response, so a test can tell a failed transfer
        // from a refused picture.
        client().getImage(
            url,
            [this, key, started](const ImageResponse& image) {
                arrivals[key] = {image.response, image.decoded, elapsed(started)};
            },
            limits);
    }

    // Drains the queue until `count` answers arrived or 30 s passed.
    void waitFor(std::size_t count) {
        const Clock::time_point deadline = Clock::now() + 30s;
        // Counts distinct keys, so two requests under one key add a single arrival. Running out of
        // time is no failure by itself, which is why callers check the map afterwards.
        while (arrivals.size() < count && Clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(5ms);
        }
        // Drains once more, so the queue is emptied even when the count was already reached on
        // entry.
        queue.drain();
    }

    // Short limits keep a stalling server from holding up the suite. The tests also use these
    // values as their expected bounds, so a change here moves both the request and its check.
    static WebLimits quick() {
        WebLimits limits;
        limits.connectTimeout = 1000ms;
        limits.readTimeout = 1000ms;
        limits.totalTimeout = 2000ms;
        limits.maxBodyBytes = 64 * 1024;
        limits.maxRedirects = 3;
        return limits;
    }

    static std::chrono::milliseconds elapsed(Clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
    }

    MainQueue queue;
    Log log;
    Reachability reachability;
    std::map<std::string, Arrival> arrivals;
    // Members are destroyed in reverse order, so the client goes first, while the queue, log and
    // reachability it was given still exist. Keep it below them.
    std::unique_ptr<WebClient> client_;
};

TEST_F(WebClientTest, HostileServerEveryRequestEndsInItsTimeWithBoundedMemory) {
    testing_support::HostileServer server;
    // The server may hang up before or after its status line.
    constexpr int anyStatus = -1;
    struct Case {
        const char* path;
        bool image;
        WebOutcome outcome;
        int status;
    };
    // A status can stand beside a failure: /drip times out and /huge is too large after a 200 has
    // come in. The picture rows all count as answered, because a refused picture shows in the
    // decoder's result and not in the web outcome.
    const Case cases[] = {
        {"/drip", false, WebOutcome::timedOut, 200},
        {"/slow-start", false, WebOutcome::connectionFailed, 0},
        {"/huge", false, WebOutcome::tooLarge, 200},
        {"/endless", false, WebOutcome::tooLarge, 200},
        {"/truncated", false, WebOutcome::connectionFailed, anyStatus},
        {"/error", false, WebOutcome::answered, 500},
        {"/loop", false, WebOutcome::tooManyRedirects, 302},
        {"/away", false, WebOutcome::refusedAddress, 302},
        {"/giant.png", true, WebOutcome::answered, 200},
        {"/broken.png", true, WebOutcome::answered, 200},
        {"/text.png", true, WebOutcome::answered, 200},
        {"/icon.png", true, WebOutcome::answered, 200},
    };
    // In batches as wide as the client, so each request starts when it is asked for; wider
    // batches overflow the server's listen backlog and stall in connecting.
    constexpr std::size_t batch = 6;
    // Has to come before the first request, as the client keeps the worker count it was built
    // with.
    client(static_cast<int>(batch));
    for (std::size_t first = 0; first < std::size(cases); first += batch) {
        for (std::size_t index = first; index < std::min(first + batch, std::size(cases));
             ++index) {
            const Case& c = cases[index];
            c.image ? getImage(c.path, server.url(c.path)) : get(c.path, server.url(c.path));
        }
        // Waits for a running total, 6 and then 12, because the map still holds the earlier batch.
        waitFor(std::min(first + batch, std::size(cases)));
    }
    ASSERT_EQ(arrivals.size(), std::size(cases));
    for (const Case& c : cases) {
        const Arrival& got = arrivals.at(c.path);
        EXPECT_EQ(outcomeName(got.response.outcome), outcomeName(c.outcome))
            << c.path << ": " << got.response.error;
        if (c.status != anyStatus) {
            EXPECT_EQ(got.response.status, c.status) << c.path;
        }
        // 2000 ms of total time plus 1500 ms of slack allows 3500 ms, which leaves room for
        // polling and thread scheduling.
        EXPECT_LE(got.after, quick().totalTimeout + 1500ms) << c.path;
        EXPECT_LE(got.response.body.size(), quick().maxBodyBytes) << c.path;
        if (c.image) {
            const bool real = std::string(c.path) == "/icon.png";
            EXPECT_EQ(got.decoded.ok(), real) << c.path << ": " << got.decoded.error;
            EXPECT_EQ(got.decoded.image.rgba.size(), real ? 4u * 2u * 4u : 0u) << c.path;
            EXPECT_TRUE(got.response.body.empty()) << "the file is dropped once decoded";
        }
    }
    EXPECT_EQ(arrivals.at("/error").response.body, "server error");
    EXPECT_LE(server.requests(), 30) << "one request per case, redirects bounded";
    // The 12 bytes in the status 500 line are the length of "server error", the body checked
    // above.
    for (const char* line :
         {"failed: timed out", "failed: body too large", "failed: too many redirects",
          "redirected to http://127.0.0.1", "status 500, 12 bytes", "Web image refused"}) {
        bool found = false;
        for (const LogLine& logged : log.lines()) {
            found = found || logged.text.find(line) != std::string::npos;
        }
        EXPECT_TRUE(found) << line;
    }
}

TEST_F(WebClientTest, PythonServerGivesTextPicturesAndNotFound) {
    testing_support::TempFolder folder;
    folder.write("list.json", R"([{"id": 1}])");
    folder.write("icons/a.png", testing_support::makePng(3, 5));
    testing_support::PythonFolderServer server(folder.path());
    get("list", server.url("/list.json"));
    getImage("icon", server.url("/icons/a.png"));
    get("missing", server.url("/nothing.json"));
    waitFor(3);
    EXPECT_TRUE(arrivals.at("list").response.ok());
    EXPECT_EQ(arrivals.at("list").response.body, R"([{"id": 1}])");
    EXPECT_TRUE(arrivals.at("icon").decoded.ok());
    EXPECT_EQ(arrivals.at("icon").decoded.image.width, 3);
    EXPECT_EQ(arrivals.at("icon").decoded.image.height, 5);
    const WebResponse& missing = arrivals.at("missing").response;
    EXPECT_FALSE(missing.networkError()) << "a 404 is an answer";
    EXPECT_EQ(missing.status, 404);
    // The list was asked for first on a fresh client, so its log line carries number 1.
    EXPECT_TRUE(log.contains("Web request 1: GET " + server.url("/list.json")));
}

TEST_F(WebClientTest, OfflineOrRefusedAddressesNeverReachTheNetwork) {
    testing_support::HostileServer server;
    get("bad", "file:///etc/passwd");
    // Switched after the first request, so the two refusals have different causes: one address has
    // a scheme that is not allowed, the other is fine but asked for while offline.
    reachability.setInternetReachable(false);
    get("offline", server.url("/icon.png"));
    waitFor(2);
    EXPECT_EQ(arrivals.at("bad").response.outcome, WebOutcome::refusedAddress);
    EXPECT_EQ(arrivals.at("offline").response.outcome, WebOutcome::offline);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(WebClientTest, ShuttingDownStopsRunningRequestsAndDropsTheirAnswers) {
    testing_support::HostileServer server;
    // With 60 s limits the requests will not end through time, so a quick shutdown has to come
    // from the client stopping them.
    WebLimits patient = quick();
    patient.totalTimeout = 60s;
    patient.readTimeout = 60s;
    get("drip", server.url("/drip"), patient);
    get("slow", server.url("/slow-start"), patient);
    get("queued", server.url("/icon.png"), patient);
    // Gives the two workers time to pick up requests, so that the client is destroyed with work
    // running and not before it began.
    std::this_thread::sleep_for(300ms);
    const Clock::time_point started = Clock::now();
    client_.reset();
    EXPECT_LE(elapsed(started), 2000ms);
    // Draining after the client is gone shows that no callback left in the queue still delivers an
    // answer.
    queue.drain();
    EXPECT_TRUE(arrivals.empty());
}

}  // namespace
}  // namespace engine::net
