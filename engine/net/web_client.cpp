/*
 * Runs web requests on worker threads and hands each result to a queue instead of calling back
 * from the worker. get and getImage wrap the caller's callback and enqueue a job; a worker takes
 * it in work, run sets its deadline and the hooks of a FetchControl, and fetch follows redirects
 * one requestOnce at a time. A watchdog thread stops connections that outlive their deadline.
 * mutex_ guards the job list, active_ and stopping_, while runningMutex_ guards the per-worker
 * deadline and stop function; no code here holds both at once.
 */
#include "engine/net/web_client.h"

#include <httplib.h>

#include <charconv>

#include "engine/net/web_address.h"

namespace engine::net {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto watchdogPeriod = std::chrono::milliseconds(20);

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Empty for a missing or malformed header, in which case only the running count in requestOnce
// limits the body.
std::optional<std::size_t> announcedLength(const httplib::Response& response) {
    if (!response.has_header("Content-Length")) {
        return std::nullopt;
    }
    const std::string text = response.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return length;
}

WebResponse ended(WebResponse response, WebOutcome outcome, std::string error) {
    response.outcome = outcome;
    response.error = std::move(error);
    response.body.clear();
    return response;
}

// One request to one address, without following redirects.
struct Hop {
    httplib::Error error = httplib::Error::Success;
    int status = 0;
    std::string location;
    std::string body;
    bool tooLarge = false;
};

// Both handlers return false to abort, which makes the client report an error; fetch therefore
// looks at tooLarge and location before error.
Hop requestOnce(const WebAddress& address, const WebLimits& limits, const FetchControl& control) {
    httplib::Client client(address.origin());
    client.set_connection_timeout(limits.connectTimeout);
    client.set_read_timeout(limits.readTimeout);
    client.set_write_timeout(limits.readTimeout);
    // Redirects are left to fetch, which checks each new address through resolveRedirect.
    client.set_follow_location(false);
    client.set_keep_alive(false);
    client.set_url_encode(false);
    client.enable_server_certificate_verification(true);
    control.setStop([&client] { client.stop(); });
    Hop hop;
    const httplib::Result result = client.Get(
        address.target, httplib::Headers{},
        [&hop, &limits](const httplib::Response& response) {
            hop.status = response.status;
            if (isRedirect(response.status) && response.has_header("Location")) {
                hop.location = response.get_header_value("Location");
                return false;
            }
            const std::optional<std::size_t> length = announcedLength(response);
            hop.tooLarge = length && *length > limits.maxBodyBytes;
            return !hop.tooLarge;
        },
        [&hop, &limits](const char* data, std::size_t size) {
            // Subtracting avoids overflow, and the body never exceeds the cap, so the difference
            // can't wrap. With a cap of 100 and 90 bytes held, 10 more are accepted and 11 are
            // refused.
            if (size > limits.maxBodyBytes - hop.body.size()) {
                hop.tooLarge = true;
                return false;
            }
            hop.body.append(data, size);
            return true;
        });
    // Cleared while the client still exists. The hook set in run takes the mutex that the watchdog
    // holds while calling stop, so no call can reach a destroyed client.
    control.setStop({});
    hop.error = result.error();
    return hop;
}

}  // namespace

std::string outcomeName(WebOutcome outcome) {
    switch (outcome) {
        case WebOutcome::answered:
            return "answered";
        case WebOutcome::refusedAddress:
            return "refused address";
        case WebOutcome::offline:
            return "offline";
        case WebOutcome::connectionFailed:
            return "connection failed";
        case WebOutcome::timedOut:
            return "timed out";
        case WebOutcome::tooLarge:
            return "body too large";
        case WebOutcome::tooManyRedirects:
            return "too many redirects";
        case WebOutcome::cancelled:
            return "cancelled";
    }
    return "unknown";
}

WebResponse fetch(const std::string& url, const WebLimits& limits, const FetchControl& control) {
    WebResponse response;
    response.url = url;
    response.finalUrl = url;
    std::optional<WebAddress> address = parseWebAddress(url);
    if (!address) {
        return ended(response, WebOutcome::refusedAddress, "not an http or https address");
    }
    for (int redirects = 0;; ++redirects) {
        response.finalUrl = address->text();
        // The deadline covers the whole chain of redirects, while the connect and read timeouts
        // start afresh with each hop.
        if (control.expired()) {
            return ended(response, WebOutcome::timedOut, "no answer in time");
        }
        Hop hop = requestOnce(*address, limits, control);
        response.status = hop.status;
        if (hop.tooLarge) {
            return ended(response, WebOutcome::tooLarge,
                         "body above " + std::to_string(limits.maxBodyBytes) + " bytes");
        }
        if (!hop.location.empty()) {
            // With maxRedirects at 2, two redirects are followed and a third redirect answer ends
            // the request, after three hops.
            if (redirects >= limits.maxRedirects) {
                return ended(response, WebOutcome::tooManyRedirects,
                             "more than " + std::to_string(limits.maxRedirects) + " redirects");
            }
            address = resolveRedirect(*address, hop.location);
            if (!address) {
                return ended(response, WebOutcome::refusedAddress,
                             "redirect to a refused address: " + hop.location.substr(0, 200));
            }
            control.progress("redirected to " + address->text());
            continue;
        }
        if (hop.error != httplib::Error::Success) {
            // A connection cut by the watchdog looks like any other failure, so the deadline is
            // checked again to tell a timeout apart.
            if (control.expired()) {
                return ended(response, WebOutcome::timedOut, "no complete answer in time");
            }
            return ended(response, WebOutcome::connectionFailed, httplib::to_string(hop.error));
        }
        response.outcome = WebOutcome::answered;
        response.body = std::move(hop.body);
        return response;
    }
}

// --- WebClient ----------------------------------------------------------------------------------

WebClient::WebClient(MainQueue& queue, Log& log, const Reachability* reachability, int workers)
    : queue_(queue), log_(log), reachability_(reachability) {
    const std::size_t count = workers < 1 ? 1u : static_cast<std::size_t>(workers);
    // Sized before the first thread starts, since the workers and the watchdog share these slots
    // and they must not move afterwards.
    running_.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        workers_.emplace_back([this, index] { work(index); });
    }
    watchdog_ = std::thread([this] { watch(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex_);
        // Setting the flag under the mutex keeps a worker from missing it between testing its wait
        // condition and going to sleep. Jobs still queued are discarded without a callback.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    watchWake_.notify_all();
    // The watchdog is joined last because it has to stop the connections that workers are still
    // blocked on.
    for (std::thread& worker : workers_) {
        worker.join();
    }
    watchdog_.join();
}

std::uint64_t WebClient::get(const std::string& url, TextCallback done, WebLimits limits) {
    return enqueue(url, limits, [this, done = std::move(done)](WebResponse response) {
        // The posted function holds the callback and the response but not the client, so it can
        // still run after the client is gone.
        queue_.post([done, response = std::move(response)] {
            if (done) {
                done(response);
            }
        });
    });
}

std::uint64_t WebClient::getImage(const std::string& url, ImageCallback done, WebLimits limits,
                                  ImageLimits imageLimits) {
    // The image cap replaces the caller's body cap, so the download stops at the size decodePng
    // would refuse.
    limits.maxBodyBytes = imageLimits.maxFileBytes;
    return enqueue(url, limits, [this, imageLimits, done = std::move(done)](WebResponse response) {
        ImageResponse image;
        if (response.ok()) {
            image.decoded = decodePng(response.body, imageLimits);
        } else {
            // DecodedImage counts as ok when its error is empty, so a failed download needs a text
            // here.
            image.decoded.error = "no image downloaded";
        }
        response.body.clear();
        response.body.shrink_to_fit();
        image.response = std::move(response);
        if (!image.decoded.ok() && image.response.ok()) {
            postLog(LogLevel::Debug,
                    "Web image refused: " + image.decoded.error + " (" + image.response.url + ")");
        }
        queue_.post([done, image = std::move(image)] {
            if (done) {
                done(image);
            }
        });
    });
}

std::size_t WebClient::busy() const {
    std::lock_guard lock(mutex_);
    // A job leaves this count only after its finish function has run or been skipped, so at zero
    // no result is still waiting to be posted.
    return jobs_.size() + active_;
}

std::uint64_t WebClient::enqueue(std::string url, WebLimits limits,
                                 std::function<void(WebResponse)> finish) {
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        number = next_++;
        jobs_.push_back(Job{number, url, limits, std::move(finish)});
    }
    log_.debug("Web request " + std::to_string(number) + ": GET " + url);
    wake_.notify_one();
    return number;
}

void WebClient::postLog(LogLevel level, std::string line) {
    // The log is captured by reference instead of this, so a queued line needs the log, but not
    // the client, to be alive when it runs.
    Log& log = log_;
    queue_.post([&log, level, line = std::move(line)] { log.write(level, line); });
}

// Shutdown counts as expired too, which keeps fetch from starting another hop.
bool WebClient::expired(std::size_t slot) const {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return true;
        }
    }
    std::lock_guard lock(runningMutex_);
    return Clock::now() >= running_[slot].deadline;
}

void WebClient::work(std::size_t slot) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted in the same locked step as the removal, so busy never sees the job missing
            // from both.
            ++active_;
        }
        watchWake_.notify_one();
        WebResponse response = run(job, slot);
        const std::string prefix = "Web request " + std::to_string(job.number);
        if (response.networkError()) {
            postLog(LogLevel::Debug, prefix + " failed: " + outcomeName(response.outcome) + ": " +
                                         response.error + " (" + response.finalUrl + ")");
        } else {
            postLog(LogLevel::Debug, prefix + ": status " + std::to_string(response.status) + ", " +
                                         std::to_string(response.body.size()) + " bytes from " +
                                         response.finalUrl);
        }
        bool dropped = false;
        {
            std::lock_guard lock(mutex_);
            dropped = stopping_;
        }
        if (!dropped) {
            job.finish(std::move(response));
        }
        std::lock_guard lock(mutex_);
        --active_;
    }
}

WebResponse WebClient::run(const Job& job, std::size_t slot) {
    // The address is parsed here only so that a malformed one still ends as refusedAddress from
    // fetch, even offline.
    if (reachability_ != nullptr && !reachability_->isInternetReachable() &&
        parseWebAddress(job.url)) {
        WebResponse response;
        response.url = job.url;
        response.finalUrl = job.url;
        return ended(response, WebOutcome::offline, "the device is offline");
    }
    {
        std::lock_guard lock(runningMutex_);
        // Time spent waiting in the queue doesn't count: the limit starts when a worker takes the
        // job.
        running_[slot].deadline = Clock::now() + job.limits.totalTimeout;
    }
    const std::string prefix = "Web request " + std::to_string(job.number) + ": ";
    FetchControl control;
    control.progress = [this, &prefix](const std::string& line) {
        postLog(LogLevel::Debug, prefix + line);
    };
    control.setStop = [this, slot](std::function<void()> stop) {
        std::lock_guard lock(runningMutex_);
        running_[slot].stop = std::move(stop);
    };
    control.expired = [this, slot] { return expired(slot); };
    return fetch(job.url, job.limits, control);
}

// Stops every connection past its deadline, and every connection once the client shuts down,
// again each period: a stop that lands before a connection exists has no effect.
void WebClient::watch() {
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            watchWake_.wait(lock, [this] { return stopping_ || active_ > 0; });
            // During shutdown the watchdog stays until the last active job ends, because a worker
            // may still need its connection stopped.
            if (stopping_ && active_ == 0) {
                return;
            }
            stopping = stopping_;
        }
        {
            std::lock_guard lock(runningMutex_);
            const Clock::time_point now = Clock::now();
            for (Running& running : running_) {
                // An idle slot keeps its old deadline but has no stop function, so it is passed
                // over. The deadline test matches the one in expired, so a request that fails
                // because it was stopped here for its deadline is reported as timed out.
                if (running.stop && (stopping || now >= running.deadline)) {
                    running.stop();
                }
            }
        }
        std::this_thread::sleep_for(watchdogPeriod);
    }
}

}  // namespace engine::net
