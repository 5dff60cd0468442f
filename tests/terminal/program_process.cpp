/*
 * Starts quorrin-search as a child process with posix_spawn, sending its standard output and error
 * down two pipes. A reader thread polls both pipes into two strings until the child's ends close.
 * wait polls waitpid until a deadline, kills the child if it runs past, joins the reader and
 * returns the status and texts; interrupt can send SIGINT before that. The destructor kills and
 * reaps a child still running.
 */
#include "tests/terminal/program_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

extern char** environ;

namespace quorrin::testing {
namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Pipe makePipe() {
    std::array<int, 2> fds{};
    // O_CLOEXEC keeps the child from inheriting any pipe end except the two dup2'd onto its
    // standard output and error. Otherwise an extra write end would stop end of file from ever
    // arriving.
    if (pipe2(fds.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Reads both pipes until both are closed.
void drain(int outFd, std::string& out, int errFd, std::string& err) {
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> into{&out, &err};
    std::array<char, 4096> buffer{};
    // poll skips an entry whose fd is -1, so a closed pipe drops out while the other is still
    // read.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            return;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
            // Zero means end of file once every write end is closed; a read error also stops
            // reading that pipe.
            if (got <= 0) {
                fds[i].fd = -1;
            } else {
                into[i]->append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
    }
}

}  // namespace

ProgramProcess::ProgramProcess(const std::vector<std::string>& args) {
    Pipe out = makePipe();
    Pipe err = makePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // An empty mask plus the default action for SIGINT means the child gets interrupt's SIGINT
    // even if this test process blocks or ignores it.
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The program path also serves as argv[0].
    std::vector<std::string> argv0{QUORRIN_SEARCH_PROGRAM};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv0) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, QUORRIN_SEARCH_PROGRAM, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " QUORRIN_SEARCH_PROGRAM);
    }
    // Only the child writes now; its end of each pipe closes when it exits.
    out_ = std::move(out.read);
    err_ = std::move(err.read);
    // The parent's write ends are still held in the local Pipes and close when the constructor
    // returns. Until then the reader cannot see end of file.
    reader_ = std::thread([this] { drain(out_.get(), outText_, err_.get(), errText_); });
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

void ProgramProcess::interrupt() const {
    kill(pid_, SIGINT);
}

ProgramEnd ProgramProcess::wait(std::chrono::milliseconds limit) {
    ProgramEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t done = 0;
    // WNOHANG returns 0 while the child runs, so this checks every 5 ms until it exits or the
    // deadline passes.
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    } else if (WIFEXITED(status)) {
        end.exitStatus = WEXITSTATUS(status);
    }
    // The child is reaped here, so the destructor must not kill or wait for this pid again.
    pid_ = -1;
    // The reader appends to both texts, so it must finish before they are moved out.
    reader_.join();
    end.out = std::move(outText_);
    end.err = std::move(errText_);
    return end;
}

ProgramEnd runProgram(const std::vector<std::string>& args) {
    ProgramProcess process(args);
    return process.wait();
}

}  // namespace quorrin::testing
