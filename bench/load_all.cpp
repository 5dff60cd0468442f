#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_context.h"
#include "app/program_state.h"
#include "app/result_rows.h"
#include "app/run_load_all.h"
#include "app/run_search.h"
#include "app/site_grammar.h"
#include "app/windows/qt/client_windows.h"
#include "bench/bare_curl.h"
#include "bench/median.h"
#include "bench/run_benchmarks.h"
#include "bench/thread_cpu.h"
#include "demo/server.h"
#include "platform/text/literal.h"
#include "platform/window/qt/qt_text.h"
#include "tests/support/fake_window_runtime.h"

// Load-all over 50 result pages of the demo site next to a bare libcurl loop
// that fetches the same 50 addresses one at a time, once with the recording
// fake window and once through the real window on Qt's offscreen platform
// (target there: within 1.1x). The two sides run in turn inside every
// iteration, so a change in the machine's load hits both alike; the
// counters give each side's time per 50 pages and their ratio: `ratio` and
// `cpuRatio` are the medians of the ratios of the two sides of each
// iteration, since a burst of load from elsewhere on a shared machine lands
// on one side of one pair; `totalRatio` and `totalCpuRatio` divide the sums,
// bursts and all.
//
// Beside them, 50,000 rows written from a worker through the real window:
// `longest_stall_ms`, the longest the window thread was late for a 1 ms
// timer while the rows arrived (target: 16), and `rss_mb`, the resident
// memory once they are listed.
namespace quorrin {
namespace {

// On the demo site a keyword ending in "#n" has n result pages, each with
// ten rows of which eight hold the keyword.
constexpr std::string_view kKeyword = "测试#50";
constexpr int kPages = 50;
constexpr int kListedRows = kPages * 8;

// Wall time and the CPU time of the calling thread, which runs both the
// command (the fake runs no threads) and the curl transfers; the demo
// server's own thread is in neither.
class Stopwatch {
  public:
    Stopwatch()
        : wallStart_(std::chrono::steady_clock::now()), cpuStart_(bench::threadCpuSeconds()) {}
    [[nodiscard]] double wallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    }
    [[nodiscard]] double cpuSeconds() const { return bench::threadCpuSeconds() - cpuStart_; }

  private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_;
};

struct Lap {
    double wall = 0;
    double cpu = 0;
};

struct Spent {
    double wall = 0;
    double cpu = 0;
    Lap add(const Stopwatch& watch) {
        const Lap lap{watch.wallSeconds(), watch.cpuSeconds()};
        wall += lap.wall;
        cpu += lap.cpu;
        return lap;
    }
};

// The site and what a search leaves behind for load-all: its first page,
// which announces the 50 pages, and the addresses load-all will fetch.
struct FiftyPageSite {
    demo::Server server;
    Text base;
    Text keyword = literalText(kKeyword);
    Text firstPageHtml;
    std::vector<std::string> addresses;

    // Runs the search command as the user would before load-all; answers
    // whether its page announced kPages pages.
    bool start() {
        if (!server.start(0)) {
            return false;
        }
        base = Text(server.baseUrl());
        testing::FakeWindowRuntime window;
        window.setText(Control::编辑框1, keyword);
        ProgramState state;
        CommandContext context{window, state, base, {}};
        runSearch(context);
        firstPageHtml = state.firstPageHtml;
        for (int page = 1; page <= kPages; ++page) {
            addresses.push_back(resultPageAddressForKeyword(context, page).str());
        }
        return site::pageCount(site::pageCountText(firstPageHtml)) == kPages;
    }
};

// Answers the number of rows load-all listed.
std::size_t loadAllWithFakeWindow(const FiftyPageSite& site) {
    testing::FakeWindowRuntime window;
    window.setText(Control::编辑框1, site.keyword);
    ProgramState state;
    state.firstPageHtml = site.firstPageHtml;
    CommandContext context{window, state, site.base, {}};
    runLoadAll(context);
    return window.rows().size();
}

// Runs `loadAll` and the bare loop in turn, each iteration one pair, and
// sets the counters. The CPU counters are those of the calling thread.
void pairWithBareCurl(benchmark::State& state, const FiftyPageSite& site,
                      const std::function<std::size_t()>& loadAll) {
    Spent command;
    Spent bare;
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    bool commandFirst = false;
    for (auto _ : state) {
        Lap commandLap;
        Lap bareLap;
        // Alternate which side goes first, so neither always meets the
        // other's leftovers (sockets in TIME_WAIT, warm caches).
        commandFirst = !commandFirst;
        for (int side = 0; side < 2; ++side) {
            const Stopwatch watch;
            if ((side == 0) == commandFirst) {
                const std::size_t rows = loadAll();
                commandLap = command.add(watch);
                if (rows != kListedRows) {
                    state.SkipWithError("load-all listed the wrong number of rows");
                    return;
                }
            } else {
                const bool fetched = bench::fetchAllBare(site.addresses);
                bareLap = bare.add(watch);
                if (!fetched) {
                    state.SkipWithError("a bare transfer failed");
                    return;
                }
            }
        }
        wallRatios.push_back(commandLap.wall / bareLap.wall);
        cpuRatios.push_back(commandLap.cpu / bareLap.cpu);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["loadAll_ms"] = command.wall / iterations * 1e3;
    state.counters["bareCurl_ms"] = bare.wall / iterations * 1e3;
    state.counters["ratio"] = bench::median(wallRatios);
    state.counters["totalRatio"] = command.wall / bare.wall;
    state.counters["loadAllCpu_ms"] = command.cpu / iterations * 1e3;
    state.counters["bareCurlCpu_ms"] = bare.cpu / iterations * 1e3;
    state.counters["cpuRatio"] = bench::median(cpuRatios);
    state.counters["totalCpuRatio"] = command.cpu / bare.cpu;
}

void loadAllAgainstBareCurl(benchmark::State& state) {
    FiftyPageSite site;
    if (!site.start()) {
        state.SkipWithError("the demo site did not announce 50 pages");
        return;
    }
    pairWithBareCurl(state, site, [&] { return loadAllWithFakeWindow(site); });
}
BENCHMARK(loadAllAgainstBareCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The client's windows on the offscreen platform, their list empty, the
// keyword typed in, with load-all on 按钮4 as the program binds it.
struct WindowClient {
    QtWindowRuntime runtime;
    ProgramState state;
    std::unique_ptr<ClientWindows> windows;
    QEventLoop loop;

    WindowClient(const Text& base, const Text& keyword)
        : windows(
              std::make_unique<ClientWindows>(runtime, state, base, std::map<Control, Command>{})) {
        windows->mainWindow()
            .findChild<QLineEdit*>(QStringLiteral("编辑框1"))
            ->setText(toQString(keyword));
        windows->mainWindow().show();
        windows->dispatcher().registerCommand(Control::按钮4, [this](CommandContext& context) {
            runLoadAll(context);
            // Load-all ends on its status text, which the window takes at
            // once with every row before it; this quit comes after that.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    }
    // Handles window events until the list holds `rows` rows, or for 10 s
    // at most should it never; answers the rows listed.
    std::size_t awaitRows(int rows) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (runtime.listModel()->rowCount() < rows &&
               std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return static_cast<std::size_t>(runtime.listModel()->rowCount());
    }
    // Clicks "加载全部" and handles window events until the rows are listed.
    std::size_t loadAll(const Text& firstPageHtml) {
        state.firstPageHtml = firstPageHtml;
        windows->dispatcher().click(Control::按钮4);
        loop.exec();
        return awaitRows(kListedRows);
    }
};

void loadAllThroughWindowAgainstBareCurl(benchmark::State& state) {
    FiftyPageSite site;
    if (!site.start()) {
        state.SkipWithError("the demo site did not announce 50 pages");
        return;
    }
    WindowClient client(site.base, site.keyword);
    pairWithBareCurl(state, site, [&] { return client.loadAll(site.firstPageHtml); });
}
BENCHMARK(loadAllThroughWindowAgainstBareCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kManyRows = 50000;

// Texts like those of the demo site, in code page 936, made once.
std::vector<std::vector<Text>> manyRows() {
    std::vector<std::vector<Text>> rows;
    rows.reserve(kManyRows);
    for (int i = 0; i < kManyRows; ++i) {
        const std::string n = std::to_string(i + 1);
        rows.push_back({literalText("测试 第" + n + "页-" + n + " 高清版.mp4"),
                        literalText("分享达人"),
                        Text("2019-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) +
                             " 12:34")});
    }
    return rows;
}

// A timer due every millisecond on the window thread; the longest it was
// late is the longest the thread was busy with something else.
class Lateness {
  public:
    Lateness() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    }
    // Starts a new round; longestMs() keeps the longest of all rounds.
    void start() {
        last_ = std::chrono::steady_clock::now();
        roundMs_ = 0;
        timer_.start();
    }
    void stop() { timer_.stop(); }
    [[nodiscard]] double longestMs() const { return longestMs_; }
    [[nodiscard]] double roundMs() const { return roundMs_; }

  private:
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        const double late =
            std::chrono::duration<double, std::milli>(now - last_).count() - timer_.interval();
        longestMs_ = std::max(longestMs_, late);
        roundMs_ = std::max(roundMs_, late);
        last_ = now;
    }

    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    double longestMs_ = 0;
    double roundMs_ = 0;
};

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void manyRowsThroughWindow(benchmark::State& state) {
    const std::vector<std::vector<Text>> rows = manyRows();
    WindowClient client(Text("http://127.0.0.1:1"), Text("x"));
    QtWindowRuntime& runtime = client.runtime;
    const double emptyMb = residentMegabytes();
    Lateness lateness;
    std::vector<double> roundStalls;
    for (auto _ : state) {
        lateness.start();
        runtime.startWorker([&] {
            runtime.deleteAllRows();
            for (const std::vector<Text>& cells : rows) {
                const int row = runtime.insertRow();
                for (int column = 0; column < kResultColumns; ++column) {
                    runtime.setCellText(row, column, cells[static_cast<std::size_t>(column)]);
                }
            }
            runtime.setControlText(Control::透明标签1, literalText("加载完成"));
            QMetaObject::invokeMethod(&client.loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        client.loop.exec();
        const std::size_t listed = client.awaitRows(kManyRows);
        lateness.stop();
        roundStalls.push_back(lateness.roundMs());
        runtime.waitForWorkers();
        if (listed != kManyRows) {
            state.SkipWithError("the list does not hold the rows written");
            return;
        }
    }
    const double listedMb = residentMegabytes();
    state.counters["longest_stall_ms"] = lateness.longestMs();
    // The longest stall of a typical round: one moment the machine gave the
    // window thread no core at all sets the figure above.
    state.counters["median_round_stall_ms"] = bench::median(roundStalls);
    state.counters["rss_mb"] = listedMb;
    state.counters["rows_mb"] = listedMb - emptyMb;
    state.counters["bytes_per_row"] = (listedMb - emptyMb) * (1 << 20) / kManyRows;
}
BENCHMARK(manyRowsThroughWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorrin

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QApplication app(argc, argv);
    return quorrin::bench::runBenchmarks(argc, argv);
}
