#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/net/png_decoder.h"
#include "engine/net/reachability.h"

namespace engine::net {

// Bounds of one request. The read timeout is the longest silence allowed on an open connection;
// the total timeout bounds the whole request, redirects included, however slowly the server
// trickles its bytes.
struct WebLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds totalTimeout{20000};
    std::size_t maxBodyBytes = 1u << 20;
    int maxRedirects = 5;
};

enum class WebOutcome {
    answered,          // a final answer arrived, whatever its status
    refusedAddress,    // not an http(s) address we accept, or a redirect to one
    offline,           // the device reports no internet
    connectionFailed,  // no connection, or it broke before the answer was complete
    timedOut,          // the total timeout passed
    tooLarge,          // the body is above the cap
    tooManyRedirects,
    cancelled,  // the client shut down
};

struct WebResponse {
    std::string url;       // as asked
    std::string finalUrl;  // the address that gave the answer
    WebOutcome outcome = WebOutcome::cancelled;
    int status = 0;
    std::string body;
    std::string error;  // what went wrong, for the log; empty when answered

    // A network or protocol error (no final answer); a 404 is an answer, not an error.
    bool networkError() const { return outcome != WebOutcome::answered; }
    bool ok() const { return outcome == WebOutcome::answered && status == 200; }
};

struct ImageResponse {
    WebResponse response;  // its body is dropped once decoded
    DecodedImage decoded;  // holds an error unless the answer was a 200 with a picture in caps

    bool ok() const { return response.ok() && decoded.ok(); }
};

// How a blocking fetch is watched from outside.
struct FetchControl {
    // A line per redirect.
    std::function<void(const std::string&)> progress;
    // Receives a function that aborts the connection in use (from any thread), and an empty
    // function once that connection is done.
    std::function<void(std::function<void()>)> setStop;
    // True once the request must end: its total timeout passed, or its client shuts down.
    std::function<bool()> expired;
};

// Blocking GET, honouring the connect and read timeouts, the body cap and the redirect bound of
// `limits`. The total timeout is the caller's: a watchdog calls the registered stop function
// and `expired` says so.
WebResponse fetch(const std::string& url, const WebLimits& limits, const FetchControl& control);

std::string outcomeName(WebOutcome outcome);

// GET requests run on worker threads; each answer is posted to the main-loop queue, so the
// callback runs between frames, never on a worker. Every request logs its start, its redirects
// and how it ended. A request that outlives its total timeout is stopped by a watchdog. The
// destructor stops what is running, drops what is queued (those callbacks never run) and joins.
class WebClient {
public:
    using TextCallback = std::function<void(const WebResponse&)>;
    using ImageCallback = std::function<void(const ImageResponse&)>;

    WebClient(MainQueue& queue, Log& log, const Reachability* reachability = nullptr,
              int workers = 2);
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Returns the request's number, used in its log lines.
    std::uint64_t get(const std::string& url, TextCallback done, WebLimits limits = {});
    // Downloads and decodes a PNG; the body cap is the image file cap.
    std::uint64_t getImage(const std::string& url, ImageCallback done, WebLimits limits = {},
                           ImageLimits imageLimits = {});

    // Requests queued or running.
    std::size_t busy() const;

private:
    struct Job {
        std::uint64_t number = 0;
        std::string url;
        WebLimits limits;
        std::function<void(WebResponse)> finish;  // runs on the worker
    };
    struct Running {
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> stop;
    };

    std::uint64_t enqueue(std::string url, WebLimits limits,
                          std::function<void(WebResponse)> finish);
    void work(std::size_t slot);
    void watch();
    WebResponse run(const Job& job, std::size_t slot);
    void postLog(LogLevel level, std::string line);
    bool expired(std::size_t slot) const;

    MainQueue& queue_;
    Log& log_;
    const Reachability* reachability_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable watchWake_;
    std::deque<Job> jobs_;
    // One per worker, under its own lock: the watchdog may wait inside a stop while a worker
    // connects, and that must never hold up `get` on the main thread.
    mutable std::mutex runningMutex_;
    std::vector<Running> running_;
    std::size_t active_ = 0;
    std::uint64_t next_ = 1;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread watchdog_;
};

}  // namespace engine::net
