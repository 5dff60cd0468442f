#include "tests/support/loopback_server_tls.h"

#ifdef _WIN32

namespace quorrin {

// A Windows program cannot start the openssl tool: the server never
// listens there, and the tests that need it skip.
SelfSignedTlsServer::SelfSignedTlsServer() = default;
SelfSignedTlsServer::~SelfSignedTlsServer() = default;

#else

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/posix/unique_fd.h"
#include "tests/support/loopback_server.h"

extern char** environ;

namespace quorrin {
namespace {

using namespace std::chrono_literals;

// Starts `arguments` with its input and output on /dev/null; -1 when it
// could not be started.
pid_t spawnQuietly(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

bool ranWell(std::vector<std::string> arguments) {
    const pid_t pid = spawnQuietly(std::move(arguments));
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool accepts(int port) {
    const UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return fd.valid() &&
           ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

SelfSignedTlsServer::SelfSignedTlsServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorrin-tls-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    folder_ = pattern;
    const std::string key = folder_ + "/key.pem";
    const std::string certificate = folder_ + "/cert.pem";
    if (!ranWell({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                  "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", certificate,
                  "-days", "2", "-subj", "/CN=127.0.0.1"})) {
        return;
    }
    port_ = closedLoopbackPort();
    server_ = spawnQuietly({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port_),
                            "-cert", certificate, "-key", key, "-www", "-quiet"});
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (server_ > 0 && !listening_ && std::chrono::steady_clock::now() < giveUp) {
        listening_ = accepts(port_);
        if (!listening_) {
            std::this_thread::sleep_for(20ms);
        }
    }
}

SelfSignedTlsServer::~SelfSignedTlsServer() {
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

#endif

std::string SelfSignedTlsServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace quorrin
