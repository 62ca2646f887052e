#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testing_support {

// A folder removed with this object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Python's own http.server serving `folder` on 127.0.0.1 at a free port; stopped (by its process
// id) with this object. Throws when it does not report its port within a few seconds.
class PythonFolderServer {
public:
    explicit PythonFolderServer(const std::filesystem::path& folder);
    ~PythonFolderServer();
    PythonFolderServer(const PythonFolderServer&) = delete;
    PythonFolderServer& operator=(const PythonFolderServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback server of our own that misbehaves on purpose:
//   /drip        a byte every 100 ms, for ever
//   /slow-start  answers only after 3 s
//   /huge        announces and sends 100 MB
//   /endless     chunked zeros without end
//   /truncated   announces 1000 bytes, sends 500 and hangs up
//   /error       status 500
//   /loop        redirects to itself
//   /away        redirects to a file:// address
//   /giant.png   a valid PNG header announcing 60000 x 60000 pixels
//   /broken.png  a PNG whose pixel data is cut short
//   /text.png    plain text under a .png name
//   /icon.png    a real 4 x 2 PNG
//   /list        status 200, the text set by `setList`
class HostileServer {
public:
    HostileServer();
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    std::string url(const std::string& path) const;
    int requests() const { return requests_.load(); }
    void setList(std::string body);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::shared_ptr<std::mutex> listMutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<std::string> list_ = std::make_shared<std::string>("[]");
    int port_ = 0;
};

// A real PNG file (8-bit RGBA) of a `width` x `height` picture whose pixel (x, y) is
// (x * 40, y * 40, 200, 255).
std::string makePng(int width, int height);
// `png` with its header rewritten to announce `width` x `height` (checksum fixed).
std::string withAnnouncedSize(std::string png, std::uint32_t width, std::uint32_t height);

}  // namespace testing_support
