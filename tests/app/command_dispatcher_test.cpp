/*
 * Tests CommandDispatcher against the fake runtime. A click starts one worker through startWorker,
 * and commands run one at a time in click order. requestStop ends the running command, drops the
 * waiting ones and refuses later clicks; stopRunning does the same but lets later clicks run. The
 * destructor waits for its workers. GatedCommand and Journal let a test hold a command open and
 * read back, across threads, the order of starts and ends.
 */
#include "app/command_dispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_window_runtime.h"

namespace quorrin {
namespace {

using ::testing::ElementsAre;
using testing::FakeWindowRuntime;

// Thread-safe list of what the probe commands did, in order.
class Journal {
  public:
    void add(std::string entry) {
        const std::scoped_lock lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> entries() const {
        const std::scoped_lock lock(mutex_);
        return entries_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// A command that tells the journal when it starts, then waits until the
// test lets it finish (or stop is requested), and tells when it ends.
struct GatedCommand {
    std::string name;
    Journal& journal;
    std::shared_future<void> gate;

    void operator()(CommandContext& context) const {
        journal.add(name + " start");
        // Polls the gate every millisecond, so a stop request is noticed within about that long
        // even while the gate stays shut.
        while (gate.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
               !context.stop.stop_requested()) {
        }
        // A stop wins over an opened gate: if both happen, the entry reads stopped.
        journal.add(name + (context.stop.stop_requested() ? " stopped" : " end"));
    }
};

// Polls the condition each millisecond for up to ten seconds and answers false on timeout, so an
// ASSERT fails instead of the test hanging.
bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(CommandDispatcher, ClickRunsTheButtonsCommandOnAWorkerWithItsContext) {
    FakeWindowRuntime window(FakeWindowRuntime::Workers::ownThreads);
    ProgramState state;
    std::thread::id commandThread;
    // Starts true, so only the command's own read can make the check below pass.
    bool stopRequested = true;
    CommandDispatcher dispatcher(window, state, Text("http://127.0.0.1:9"));
    dispatcher.registerCommand(Control::按钮4, [&](CommandContext& context) {
        commandThread = std::this_thread::get_id();
        stopRequested = context.stop.stop_requested();
        EXPECT_EQ(&context.window, &window);
        EXPECT_EQ(&context.state, &state);
        EXPECT_EQ(context.siteBase, Text("http://127.0.0.1:9"));
        context.state.pageCountText = Text("5");
        context.window.setControlText(Control::透明标签1, Text("done"));
    });

    EXPECT_TRUE(dispatcher.click(Control::按钮4));
    window.waitForWorkers();

    // The command ran on a thread other than the test's, as both id checks require.
    EXPECT_NE(commandThread, std::thread::id());
    EXPECT_NE(commandThread, std::this_thread::get_id());
    EXPECT_FALSE(stopRequested);
    EXPECT_EQ(state.pageCountText, Text("5"));
    // The log holds nothing but the worker start and the command's own write, so the dispatcher
    // adds no window calls of its own around a command.
    EXPECT_THAT(window.callLog(),
                ElementsAre("startWorker()", "setControlText(透明标签1, \"done\")"));
}

TEST(CommandDispatcher, ButtonWithoutCommandStartsNothing) {
    FakeWindowRuntime window;
    ProgramState state;
    CommandDispatcher dispatcher(window, state, Text());
    dispatcher.registerCommand(Control::按钮1, [](CommandContext&) {});

    // No command is registered for 按钮3, so the click is refused and not even startWorker is
    // called.
    EXPECT_FALSE(dispatcher.hasCommand(Control::按钮3));
    EXPECT_FALSE(dispatcher.click(Control::按钮3));
    EXPECT_TRUE(window.calls().empty());
}

TEST(CommandDispatcher, ClicksWhileACommandRunsWaitTheirTurnInClickOrder) {
    FakeWindowRuntime window(FakeWindowRuntime::Workers::ownThreads);
    ProgramState state;
    Journal journal;
    std::promise<void> openSearch;
    std::promise<void> openLoadAll;
    std::promise<void> openResolve;
    CommandDispatcher dispatcher(window, state, Text());
    dispatcher.registerCommand(Control::按钮1,
                               GatedCommand{"search", journal, openSearch.get_future().share()});
    dispatcher.registerCommand(Control::按钮4,
                               GatedCommand{"loadAll", journal, openLoadAll.get_future().share()});
    dispatcher.registerCommand(Control::按钮3,
                               GatedCommand{"resolve", journal, openResolve.get_future().share()});

    ASSERT_TRUE(dispatcher.click(Control::按钮1));
    // Waiting for the search to start makes sure the next two clicks queue behind a running
    // command.
    ASSERT_TRUE(waitFor([&] { return journal.entries().size() == 1; }));
    ASSERT_TRUE(dispatcher.click(Control::按钮4));
    ASSERT_TRUE(dispatcher.click(Control::按钮3));
    // The later commands are already released; only the search holds them.
    openLoadAll.set_value();
    openResolve.set_value();
    // Fifty milliseconds gives the released commands time to run if the queue let them jump ahead;
    // the journal must still hold the search alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_THAT(journal.entries(), ElementsAre("search start"));

    openSearch.set_value();
    window.waitForWorkers();
    EXPECT_THAT(journal.entries(), ElementsAre("search start", "search end", "loadAll start",
                                               "loadAll end", "resolve start", "resolve end"));
}

TEST(CommandDispatcher, StopEndsTheRunningCommandAndDropsTheWaitingOnes) {
    FakeWindowRuntime window(FakeWindowRuntime::Workers::ownThreads);
    ProgramState state;
    Journal journal;
    std::promise<void> never;
    // Both commands share a gate that never opens, so only the stop can end them.
    const std::shared_future<void> closed = never.get_future().share();
    CommandDispatcher dispatcher(window, state, Text());
    dispatcher.registerCommand(Control::按钮1, GatedCommand{"search", journal, closed});
    dispatcher.registerCommand(Control::按钮4, GatedCommand{"loadAll", journal, closed});

    ASSERT_TRUE(dispatcher.click(Control::按钮1));
    ASSERT_TRUE(dispatcher.click(Control::按钮4));
    // The stop must reach a running command, so the test waits for the search to start first.
    ASSERT_TRUE(waitFor([&] { return !journal.entries().empty(); }));
    dispatcher.requestStop();
    window.waitForWorkers();

    EXPECT_TRUE(dispatcher.stopToken().stop_requested());
    // loadAll never started: its waiting click was dropped, not run with the stop already set.
    EXPECT_THAT(journal.entries(), ElementsAre("search start", "search stopped"));
    // Once stopping, a click starts no worker at all.
    window.clearCalls();
    EXPECT_FALSE(dispatcher.click(Control::按钮1));
    EXPECT_TRUE(window.calls().empty());
}

TEST(CommandDispatcher, AWorkerTheRuntimeDroppedDoesNotHoldUpTheLine) {
    // dropAll makes the fake take the search's routine without running it, which the ADD_FAILURE
    // below would catch.
    FakeWindowRuntime window(FakeWindowRuntime::Workers::dropAll);
    ProgramState state;
    std::atomic<bool> loadAllRan{false};
    CommandDispatcher dispatcher(window, state, Text());
    dispatcher.registerCommand(Control::按钮1, [](CommandContext&) { ADD_FAILURE(); });
    dispatcher.registerCommand(Control::按钮4, [&](CommandContext&) { loadAllRan = true; });

    ASSERT_TRUE(dispatcher.click(Control::按钮1));
    // Only loadAll gets a real thread; it must start even though the search ahead of it never ran
    // or ended.
    window.setWorkers(FakeWindowRuntime::Workers::ownThreads);
    ASSERT_TRUE(dispatcher.click(Control::按钮4));

    EXPECT_TRUE(waitFor([&] { return loadAllRan.load(); }));
    dispatcher.requestStop();  // frees a waiting worker, should the test fail
    window.waitForWorkers();
}

TEST(CommandDispatcher, DestructorWaitsForItsWorkers) {
    FakeWindowRuntime window(FakeWindowRuntime::Workers::ownThreads);
    ProgramState state;
    Journal journal;
    std::promise<void> never;
    {
        CommandDispatcher dispatcher(window, state, Text());
        dispatcher.registerCommand(Control::按钮1,
                                   GatedCommand{"search", journal, never.get_future().share()});
        ASSERT_TRUE(dispatcher.click(Control::按钮1));
        // The command is still running when the dispatcher leaves scope, so the destructor must
        // stop it and wait, or the journal below could lack the stopped entry.
        ASSERT_TRUE(waitFor([&] { return !journal.entries().empty(); }));
    }
    // The command saw the stop and had ended before the dispatcher was gone.
    EXPECT_THAT(journal.entries(), ElementsAre("search start", "search stopped"));
}

// The stop button: the running command ends, the clicks waiting behind it
// are dropped, and a click after it runs as usual. The line observer sees
// each step in order.
TEST(CommandDispatcher, StopRunningEndsTheCommandDropsTheWaitingAndKeepsGoing) {
    FakeWindowRuntime window(FakeWindowRuntime::Workers::ownThreads);
    ProgramState state;
    Journal journal;
    std::promise<void> never;
    const std::shared_future<void> closed = never.get_future().share();
    std::promise<void> open;
    // The search's gate is open from the start, so once it runs it ends without waiting.
    open.set_value();
    CommandDispatcher dispatcher(window, state, Text());
    std::mutex lines;
    std::vector<CommandDispatcher::Line> seen;
    // The observer may be called from several threads, so seen is guarded by a mutex.
    dispatcher.setLineObserver([&](CommandDispatcher::Line line) {
        const std::scoped_lock lock(lines);
        seen.push_back(line);
    });
    dispatcher.registerCommand(Control::按钮4, GatedCommand{"loadAll", journal, closed});
    dispatcher.registerCommand(Control::按钮1,
                               GatedCommand{"search", journal, open.get_future().share()});

    ASSERT_TRUE(dispatcher.click(Control::按钮4));
    ASSERT_TRUE(waitFor([&] { return !journal.entries().empty(); }));
    // This click queues behind the running loadAll and is the one the stop drops.
    ASSERT_TRUE(dispatcher.click(Control::按钮1));
    dispatcher.stopRunning();
    ASSERT_TRUE(waitFor([&] { return journal.entries().size() == 2; }));
    // Let the dropped worker leave before the next click.
    window.waitForWorkers();
    // stopRunning, unlike requestStop, leaves the dispatcher's token unrequested, which is why the
    // next click is accepted.
    EXPECT_FALSE(dispatcher.stopToken().stop_requested());

    // The dropped search click never ran; this one runs search afresh to its end.
    ASSERT_TRUE(dispatcher.click(Control::按钮1));
    window.waitForWorkers();

    EXPECT_THAT(journal.entries(),
                ElementsAre("loadAll start", "loadAll stopped", "search start", "search end"));
    const std::scoped_lock lock(lines);
    using Line = CommandDispatcher::Line;
    // Whether the stopped command or the dropped click leaves first is up
    // to the threads; the line before the stop and after it is not.
    ASSERT_EQ(seen.size(), 8U);
    EXPECT_THAT(std::vector<Line>(seen.begin(), seen.begin() + 3),
                ElementsAre(Line{false, 1}, Line{true, 0}, Line{true, 1}));
    EXPECT_EQ(seen[4], (Line{false, 0}));
    EXPECT_THAT(std::vector<Line>(seen.end() - 3, seen.end()),
                ElementsAre(Line{false, 1}, Line{true, 0}, Line{false, 0}));
}

}  // namespace
}  // namespace quorrin
