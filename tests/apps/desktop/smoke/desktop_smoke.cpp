// Smoke run of the desktop window: xvfb-run DESKTOP --frames 120 --screenshot PNG, then checks
// that the PNG exists, is 1280 x 720 and is not a single colour. Exit code 77 (skip) when
// xvfb-run is not on PATH.
//   desktop_smoke DESKTOP PNG

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int skipped = 77;
constexpr int width = 1280;
constexpr int height = 720;
// Below the test's own timeout, so a hung run is stopped here with its X server.
constexpr auto longestRun = std::chrono::seconds(100);

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Runs the program in its own process group; its exit status, or -1 when it did not end in
// time (the whole group is then killed).
int run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        std::cerr << "cannot start " << arguments[0] << '\n';
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + longestRun;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::cerr << "the desktop run did not end in time\n";
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool checkPicture(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        std::cerr << path << ": not a readable PNG: " << image.message << '\n';
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        std::cerr << path << ": cannot decode: " << image.message << '\n';
        return false;
    }
    if (image.width != width || image.height != height) {
        std::cerr << path << ": " << image.width << " x " << image.height << ", expected " << width
                  << " x " << height << '\n';
        return false;
    }
    for (size_t index = 3; index < pixels.size(); ++index) {
        if (pixels[index] != pixels[index % 3]) {
            return true;
        }
    }
    std::cerr << path << ": every pixel has the same colour\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: desktop_smoke DESKTOP PNG\n";
        return 2;
    }
    if (!onPath("xvfb-run")) {
        std::cout << "xvfb-run is not installed: skipped\n";
        return skipped;
    }
    const std::string picture = argv[2];
    std::filesystem::remove(picture);
    const int status = run({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", argv[1], "--frames",
                            "120", "--screenshot", picture});
    if (status != 0) {
        std::cerr << "the desktop run failed (status " << status << ")\n";
        return 1;
    }
    if (!std::filesystem::exists(picture)) {
        std::cerr << "no screenshot at " << picture << '\n';
        return 1;
    }
    return checkPicture(picture) ? 0 : 1;
}
