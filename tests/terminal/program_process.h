#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/unique_fd.h"

namespace quorrin::testing {

// What quorrin-search left when it ended.
struct ProgramEnd {
    int exitStatus = -1;  // -1 when it did not exit by itself in time
    std::string out;
    std::string err;
};

// quorrin-search started as a child process with the given arguments; its
// standard output and error are gathered while it runs, so it never blocks
// on a full pipe. The child gets SIGINT's default handling whatever this
// process inherited (a background job ignores it).
class ProgramProcess {
  public:
    explicit ProgramProcess(const std::vector<std::string>& args);
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    // Kills a child that is still running.
    ~ProgramProcess();

    // What a user's Ctrl-C sends.
    void interrupt() const;
    // Waits for the end; past `limit` the child is killed and the exit
    // status is -1.
    ProgramEnd wait(std::chrono::milliseconds limit = std::chrono::seconds(60));

  private:
    pid_t pid_ = -1;
    UniqueFd out_;
    UniqueFd err_;
    std::string outText_;
    std::string errText_;
    std::thread reader_;
};

// Runs quorrin-search to its end.
[[nodiscard]] ProgramEnd runProgram(const std::vector<std::string>& args);

}  // namespace quorrin::testing
