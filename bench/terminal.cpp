#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_curl.h"
#include "bench/median.h"
#include "bench/run_benchmarks.h"
#include "demo/server.h"
#include "tests/support/loopback_server.h"

extern char** environ;

// quorrin-search as a user runs it, a process from start to exit:
// - `--all` over 50 pages of the demo site next to a bare sequential libcurl
//   loop over the same 50 addresses (target: at most 1.1x), run two ways: as
//   a process too (this program started again with kBareLoop), which pays
//   the same start-up of a program linked with libcurl, and in this process,
//   which does not. The three run in turn in every iteration, the order
//   rotating; `ratio` (against the bare process) and `inProcessRatio` are
//   the medians of the iterations' paired ratios of wall time, since a burst
//   of load from elsewhere on a shared machine lands on one side of one
//   iteration; `totalRatio` divides the sums. The program fetches page 1
//   once more for its search, as a user's search before load-all does.
// - start-up: from starting the process to the first request arriving at a
//   loopback server (target: under 20 ms), `startup_ms` the median.
namespace quorrin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kKeyword[] = "测试#50";
constexpr int kPages = 50;
constexpr int kListedRows = kPages * 8;
// The first argument that makes this program the bare loop over the
// addresses that follow.
constexpr std::string_view kBareLoop = "--bare-curl-loop";

// A program started with the arguments, its standard output into
// `outPath` and its standard error dropped; quorrin-search unless another
// is named. wait() answers its exit status, -1 when it did not run or exit.
class ProgramRun {
  public:
    ProgramRun(const std::vector<std::string>& args, const std::string& outPath,
               const std::string& program = QUORRIN_SEARCH_PROGRAM) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
    }

    int wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) {
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
};

std::vector<std::string> allPagesArgs(const std::string& base) {
    return {"--all", "--format", "json", "--site", base, kKeyword};
}

// Whether the program lists what the site holds, so that the timed runs
// measure a walk that works.
bool listsEveryRow(const std::string& base) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorrin_bench_terminal_" + std::to_string(getpid())))
                                 .string();
    ProgramRun run(allPagesArgs(base), path);
    const bool ended = run.wait() == 0;
    std::ifstream out(path);
    int lines = 0;
    for (std::string line; std::getline(out, line);) {
        ++lines;
    }
    std::filesystem::remove(path);
    return ended && lines == kListedRows;
}

std::vector<std::string> pageAddresses(const std::string& base) {
    // "测试#50" in UTF-8, percent-encoded as the commands send it.
    const std::string encoded = "%E6%B5%8B%E8%AF%95%2350";
    std::vector<std::string> addresses;
    for (int page = 1; page <= kPages; ++page) {
        addresses.push_back(base + "/search-all-" + encoded + "-" + std::to_string(page) + "/");
    }
    return addresses;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string thisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// The three sides of one iteration.
enum Side { program, bareProcess, bareInProcess, kSides };

void allPagesAgainstBareCurl(benchmark::State& state) {
    demo::Server site;
    if (!site.start(0) || !listsEveryRow(site.baseUrl())) {
        state.SkipWithError("quorrin-search did not list the 50 pages of the demo site");
        return;
    }
    const std::vector<std::string> addresses = pageAddresses(site.baseUrl());
    std::vector<std::string> bareArgs{std::string(kBareLoop)};
    bareArgs.insert(bareArgs.end(), addresses.begin(), addresses.end());
    const std::string self = thisProgram();

    std::array<double, kSides> totals{};
    std::vector<double> ratios;
    std::vector<double> inProcessRatios;
    int first = 0;
    for (auto _ : state) {
        std::array<double, kSides> seconds{};
        // Rotate which side goes first, so none always meets another's
        // leftovers (sockets in TIME_WAIT, warm caches).
        first = (first + 1) % kSides;
        for (int turn = 0; turn < kSides; ++turn) {
            const auto side = static_cast<Side>((first + turn) % kSides);
            const Clock::time_point start = Clock::now();
            bool worked = false;
            if (side == program) {
                worked = ProgramRun(allPagesArgs(site.baseUrl()), "/dev/null").wait() == 0;
            } else if (side == bareProcess) {
                worked = ProgramRun(bareArgs, "/dev/null", self).wait() == 0;
            } else {
                worked = bench::fetchAllBare(addresses);
            }
            seconds[side] = secondsSince(start);
            if (!worked) {
                state.SkipWithError("a run failed");
                return;
            }
            totals[side] += seconds[side];
        }
        ratios.push_back(seconds[program] / seconds[bareProcess]);
        inProcessRatios.push_back(seconds[program] / seconds[bareInProcess]);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["program_ms"] = totals[program] / iterations * 1e3;
    state.counters["bareProcess_ms"] = totals[bareProcess] / iterations * 1e3;
    state.counters["bareInProcess_ms"] = totals[bareInProcess] / iterations * 1e3;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["totalRatio"] = totals[program] / totals[bareProcess];
    state.counters["inProcessRatio"] = bench::median(inProcessRatios);
}
BENCHMARK(allPagesAgainstBareCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The moment the first request of a run arrives.
class FirstRequest {
  public:
    void arrived() {
        const std::scoped_lock lock(mutex_);
        if (!at_) {
            at_ = Clock::now();
            changed_.notify_all();
        }
    }
    std::optional<Clock::time_point> waitFor(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [this] { return at_.has_value(); });
        return at_;
    }
    void reset() {
        const std::scoped_lock lock(mutex_);
        at_.reset();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> at_;
};

void startupToFirstRequest(benchmark::State& state) {
    LoopbackServer server;
    FirstRequest first;
    server.handle("/search-all-abc-1/", [&first](const RecordedRequest&) {
        first.arrived();
        return okReply("<html></html>");
    });
    std::vector<double> startups;
    for (auto _ : state) {
        first.reset();
        const Clock::time_point start = Clock::now();
        ProgramRun run({"--site", server.baseUrl(), "abc"}, "/dev/null");
        const std::optional<Clock::time_point> at = first.waitFor(std::chrono::seconds(10));
        run.wait();
        if (!at) {
            state.SkipWithError("no request arrived");
            return;
        }
        startups.push_back(std::chrono::duration<double>(*at - start).count());
    }
    state.counters["startup_ms"] = bench::median(startups) * 1e3;
}
BENCHMARK(startupToFirstRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorrin

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] == quorrin::kBareLoop) {
        return quorrin::bench::fetchAllBare({argv + 2, argv + argc}) ? 0 : 1;
    }
    return quorrin::bench::runBenchmarks(argc, argv);
}
