/*
 * Sets up the outside world for web client tests: temporary folders, a Python process that serves
 * one, small PNG images, and a local HTTP server whose routes misbehave in fixed ways. Both
 * servers learn their port while being constructed and throw if they get none, so url() is usable
 * as soon as the object exists. Destructors undo the work: the folder is removed, the child
 * process is stopped and reaped, and the server thread is joined. HostileServer serves pictures
 * from makePng whole, cut short, or altered by withAnnouncedSize.
 */
#include "tests/support/web_fixtures.h"

#include <httplib.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

using namespace std::chrono_literals;

// Reads the first line the child prints, waiting at most `limit`.
std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        // Polls in slices of 100 ms so the deadline is checked again even when the child prints
        // nothing.
        if (poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char ch = 0;
        // One byte per read, so nothing after the newline is consumed. At end of file, when the
        // child has exited, read gives 0 and the result is empty, as it is on timeout; a partial
        // line is dropped.
        if (read(fd, &ch, 1) != 1) {
            break;
        }
        if (ch == '\n') {
            return line;
        }
        line.push_back(ch);
    }
    return {};
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    // Highest byte first: 60000 is 0xEA60 and becomes 00 00 EA 60. The string must already reach
    // at + 4.
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
    }
}

}  // namespace

// --- TempFolder -------------------------------------------------------------------------------

TempFolder::TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("carcombat_web_" + std::to_string(getpid()) + "_" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error_code, remove_all reports a failure instead of throwing, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// --- PythonFolderServer -----------------------------------------------------------------------

PythonFolderServer::PythonFolderServer(const std::filesystem::path& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("no pipe for the python server");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string script = std::string(CARCOMBAT_TEST_SUPPORT_DIR) + "/serve_folder.py";
    const std::string where = folder.string();
    std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                            const_cast<char*>(where.c_str()), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end; while that stayed open, an early exit
    // of the child would not show as end of file and readLine would wait its full 10 seconds.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("python3 could not be started");
    }
    const std::string line = readLine(pipeEnds[0], 10s);
    close(pipeEnds[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    if (port_ <= 0) {
        // A constructor that throws gets no destructor call, so the child is stopped and reaped
        // here.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("python http.server reported no port");
    }
}

PythonFolderServer::~PythonFolderServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string PythonFolderServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// --- PNG files --------------------------------------------------------------------------------

std::string makePng(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            // The cast keeps the low 8 bits: x = 6 gives 240, and x = 7 gives 280, which wraps to
            // 24.
            pixel[0] = static_cast<std::uint8_t>(x * 40);
            pixel[1] = static_cast<std::uint8_t>(y * 40);
            pixel[2] = 200;
            pixel[3] = 255;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second writes the picture
    // and sets size to what it used, hence the resize after it.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error("png write failed");
    }
    bytes.resize(size);
    return bytes;
}

std::string withAnnouncedSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), 5 more bytes, CRC (4).
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
    // Computed after both sizes are in place. It covers the 17 bytes from offset 12, the type and
    // 13 bytes of data, so it ends where the checksum starts, at 29. Without it a reader could
    // reject the picture for its checksum, not its size.
    putBigEndian(png, 29, static_cast<std::uint32_t>(crc32(0, chunk, 17)));
    return png;
}

// --- HostileServer ----------------------------------------------------------------------------

HostileServer::HostileServer() : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& server = *server_;
    std::atomic<bool>& stopping = stopping_;
    server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests_; });
    // One byte every 100 ms without end: a longer timeout on silence does not fire, so the client
    // needs a limit on total time or size. The slow and endless handlers watch stopping so that
    // the destructor need not wait long for them.
    server.Get("/drip", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain",
                                         [&stopping](size_t, httplib::DataSink& sink) {
                                             std::this_thread::sleep_for(100ms);
                                             return !stopping && sink.write("x", 1);
                                         });
    });
    server.Get("/slow-start", [&stopping](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 30 && !stopping; ++i) {
            std::this_thread::sleep_for(100ms);
        }
        res.set_content("late", "text/plain");
    });
    server.Get("/huge", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            100u << 20, "application/octet-stream",
            [&stopping](size_t offset, size_t length, httplib::DataSink& sink) {
                static const std::string zeros(64 * 1024, '\0');
                (void)offset;
                return !stopping && sink.write(zeros.data(), std::min(length, zeros.size()));
            });
    });
    server.Get("/endless", [&stopping](const httplib::Request&, httplib::Response& res) {
        // Chunked, so no length is announced and the client can only learn the size by counting.
        res.set_chunked_content_provider(
            "application/json", [&stopping](size_t, httplib::DataSink& sink) {
                static const std::string zeros(64 * 1024, '0');
                return !stopping && sink.write(zeros.data(), zeros.size());
            });
    });
    server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "application/json",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     // 1000 bytes are announced; the first call sends 500, and the
                                     // second, at offset 500, returns false, which ends the
                                     // transfer early.
                                     if (offset > 0) {
                                         return false;
                                     }
                                     const std::string half(500, ' ');
                                     sink.write(half.data(), half.size());
                                     return true;
                                 });
    });
    server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("server error", "text/plain");
    });
    server.Get("/loop",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/away", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    const std::string icon = makePng(4, 2);
    // Still a few bytes on the wire, but decoding it to RGBA would need 60000 * 60000 * 4 bytes,
    // about 14.4 GB.
    const std::string giant = withAnnouncedSize(icon, 60000, 60000);
    // Cuts the 12-byte IEND chunk and the 8 bytes before it; the header stays whole, so the damage
    // shows only during decoding.
    const std::string broken = icon.substr(0, icon.size() - 20);
    server.Get("/giant.png", [giant](const httplib::Request&, httplib::Response& res) {
        res.set_content(giant, "image/png");
    });
    server.Get("/broken.png", [broken](const httplib::Request&, httplib::Response& res) {
        res.set_content(broken, "image/png");
    });
    server.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("this is not a picture", "image/png");
    });
    server.Get("/icon.png", [icon](const httplib::Request&, httplib::Response& res) {
        res.set_content(icon, "image/png");
    });
    auto list = list_;
    auto listMutex = listMutex_;
    server.Get("/list", [list, listMutex](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(*listMutex);
        res.set_content(*list, "application/json");
    });
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the hostile server could not bind");
    }
    thread_ = std::thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Gives the thread up to 5 seconds to enter its loop; after that the constructor returns
    // anyway.
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
}

HostileServer::~HostileServer() {
    // Set first, so that the endless routes finish; otherwise join could wait forever on a handler
    // that is still sending.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string HostileServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HostileServer::setList(std::string body) {
    std::lock_guard lock(*listMutex_);
    *list_ = std::move(body);
}

}  // namespace testing_support
