// Routines against a hand-driven 1/60 s clock. Sections: helpers, timing, stopping, nesting and
// order, failures, lifetime. Frames are counted from 0 (before the first tick); frame n is the
// n-th tick. The suite runs under ASan/LSan, which is what proves frames are neither used after
// being freed nor leaked; the live counters prove destructors ran when expected.

#include "platform/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/RoutineHandle.h"

namespace lettrail {
namespace {

// --- helpers -------------------------------------------------------------------------------

constexpr double kFrame = 1.0 / 60.0;

// Sums frame times like a game loop does, rounding error included.
struct HandClock {
    explicit HandClock(RoutineScheduler& s) : scheduler(s) {}
    // The frame number goes up before tick() runs, so a routine resumed by this tick reads the
    // number of the tick that resumed it. The scheduler is handed the absolute time so far, not
    // the step length.
    void step(double dt = kFrame) {
        ++frame;
        seconds += dt;
        scheduler.tick(seconds);
    }
    void run(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            step(dt);
    }
    RoutineScheduler& scheduler;
    // recordResumes() takes this by reference and reads it on every resume, so the clock has to
    // stay in place as long as such a routine can still be resumed.
    int frame = 0;
    double seconds = 0.0;
};

// Counts live copies, so a test sees whether a frame's locals and parameters were destroyed.
class Tracked {
public:
    explicit Tracked(int& live, std::function<void()> onDestroy = {})
        : live_(&live), onDestroy_(std::move(onDestroy)) {
        ++*live_;
    }
    // A copy adds to the live count but does not take the callback, so onDestroy runs once, for
    // the original. Declaring this constructor also leaves the class without a move constructor:
    // handing a Tracked to a coroutine copies it into the frame, and the count settles at 1 once
    // the temporary is gone.
    Tracked(const Tracked& other) : live_(other.live_) { ++*live_; }
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() {
        // The count drops before the callback runs, so a callback that looks at it already sees
        // this object as gone.
        --*live_;
        if (onDestroy_) onDestroy_();
    }

private:
    int* live_;
    std::function<void()> onDestroy_;
};

std::size_t failureLines(const Log& log) {
    const std::vector<std::string> lines = log.lines();
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test;
    // a line that merely mentions the words further in is not counted.
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(),
        [](const std::string& line) { return line.rfind("Routine failed", 0) == 0; }));
}

// nullopt stands for nextFrame().
Routine recordResumes(std::vector<std::optional<double>> waits, const int& frame,
                      std::vector<int>& resumedAt) {
    // The list is a by-value parameter, so it lives in the coroutine frame and can be walked
    // across suspensions. The frame counter and the result vector are references and must outlive
    // the last resume.
    for (const std::optional<double>& seconds : waits) {
        if (seconds) {
            co_await wait(*seconds);
        } else {
            co_await nextFrame();
        }
        resumedAt.push_back(frame);
    }
}

// Adds one leg in start() and one per tick, so n ticks after the start a single ticker has counted
// n + 1. It never finishes by itself, which means the guard dies only when the scheduler destroys
// the frame.
Routine ticker(int& legs, int& live) {
    Tracked guard(live);
    for (;;) {
        ++legs;
        co_await nextFrame();
    }
}

// Runs to its end without suspending. The guard raises and lowers the live count within the one
// leg, so a count of 0 afterwards shows that the body's locals were destroyed.
Routine finishesAtOnce(int& ran, int& live) {
    Tracked guard(live);
    ++ran;
    co_return;
}

// The name is taken by value because callers pass string literals: the temporary string made from
// one is gone by the time the wait ends, while the copy in the frame is still there.
Routine logsAfter(double seconds, std::string name, std::vector<std::string>& events) {
    co_await wait(seconds);
    events.push_back(name);
}

// The parameter has no name, yet the frame holds a copy of it from the moment the coroutine is
// called. That lets a test watch the lifetime of a frame whose body has not begun.
Routine holdsParameter(Tracked) {
    co_await nextFrame();
}

// --- timing --------------------------------------------------------------------------------

TEST(RoutineTiming, WaitsEndInTheExpectedFrame) {
    struct Case {
        const char* name;
        int startFrame;  // ticks run before start()
        double dt;       // seconds per tick
        std::vector<std::optional<double>> waits;
        std::vector<int> resumedAt;
    };
    // The expected frame is the first tick at or past the due time. For 0.3 s that is 0.3 * 60 =
    // 18; for 0.31 s it is 18.6, so 19. Starting at frame 3, a wait of 0.2 s adds 12 frames and
    // gives 15. The 0.5 s row needs some tolerance in the comparison, since a strict one against
    // the summed clock would give 31.
    const std::vector<Case> cases = {
        {"wait(0.3) ends at frame 18", 0, kFrame, {0.3}, {18}},
        {"wait(0.31) ends at frame 19", 0, kFrame, {0.31}, {19}},
        {"wait(0.5) ends at frame 30 though the summed clock falls short", 0, kFrame, {0.5}, {30}},
        {"a wait begun between ticks counts from the last tick", 3, kFrame, {0.2}, {15}},
        {"chained waits count from the tick that resumed", 0, kFrame, {0.25, 0.25}, {15, 30}},
        {"wait(0) takes one frame each time", 0, kFrame, {0.0, 0.0, 0.0}, {1, 2, 3}},
        {"nextFrame() takes one frame each time", 5, kFrame, {std::nullopt, std::nullopt}, {6, 7}},
        {"a wait shorter than a frame takes one frame", 0, kFrame, {0.001}, {1}},
        {"a negative wait takes one frame", 0, kFrame, {-1.0}, {1}},
        {"wait(0) takes a tick even when the clock stands still", 0, 0.0, {0.0, 0.0}, {1, 2}},
        {"a real wait never ends while the clock stands still", 0, 0.0, {0.1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> resumedAt;
        Log log;
        RoutineScheduler scheduler(log);
        HandClock clock(scheduler);
        clock.run(c.startFrame, c.dt);
        const RoutineHandle handle =
            scheduler.start(recordResumes(c.waits, clock.frame, resumedAt));
        // 120 ticks of 1/60 s make two seconds, well past the longest chain of 0.5 s. A resume
        // missing from the result is therefore really missing, and a surplus one would show up
        // too.
        clock.run(120, c.dt);
        EXPECT_EQ(resumedAt, c.resumedAt);
        // The routine is over exactly when every wait has been recorded. Only the last row, with
        // one wait and no resume, expects it to be still running.
        EXPECT_EQ(scheduler.isRunning(handle), c.resumedAt.size() < c.waits.size());
    }
}

TEST(RoutineTiming, StartRunsTheFirstLegInsideTheCall) {
    std::vector<std::string> events;
    int ran = 0;
    int live = 0;
    Log log;
    RoutineScheduler scheduler(log);
    const RoutineHandle handle = scheduler.start(logsAfter(0.0, "after wait", events));
    EXPECT_TRUE(events.empty());  // the first leg ends at the wait
    EXPECT_TRUE(scheduler.isRunning(handle));
    EXPECT_EQ(scheduler.runningCount(), 1u);

    const RoutineHandle done = scheduler.start(finishesAtOnce(ran, live));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(live, 0);  // frame freed in start()
    // A handle is not empty even when its routine finished inside start(). Being non-empty says
    // that something was started, not that it is still running.
    EXPECT_FALSE(done.empty());
    EXPECT_FALSE(scheduler.isRunning(done));
    EXPECT_EQ(scheduler.runningCount(), 1u);

    // wait(0) is due at once but still needs a tick to be resumed, so the event appears here and
    // not in start().
    scheduler.tick(kFrame);
    EXPECT_EQ(events, std::vector<std::string>{"after wait"});
    EXPECT_EQ(scheduler.runningCount(), 0u);
}

// --- stopping ------------------------------------------------------------------------------

TEST(RoutineStop, StopBeforeDueFreesTheFrameAndItNeverResumes) {
    std::vector<int> resumedAt;
    int live = 0;
    int legs = 0;
    Log log;
    RoutineScheduler scheduler(log);
    HandClock clock(scheduler);
    // Due at frame 18. It is stopped after 10 ticks, and the 30 ticks that follow carry the clock
    // to frame 40, so a leftover entry for it would have had its chance to fire.
    const RoutineHandle handle = scheduler.start(recordResumes({0.3}, clock.frame, resumedAt));
    const RoutineHandle guarded = scheduler.start(ticker(legs, live));
    clock.run(10);
    scheduler.stop(handle);
    scheduler.stop(guarded);
    EXPECT_EQ(live, 0);  // destroyed inside stop(), not later
    clock.run(30);
    EXPECT_TRUE(resumedAt.empty());
    // One leg in start() plus one for each of the ten ticks before the stop.
    EXPECT_EQ(legs, 11);
    EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST(RoutineStop, StopAllStopsOnlyThatOwner) {
    // Both owners hold the same value, so only their addresses tell them apart. They have to be
    // separate objects that live as long as the owner pointer is used.
    const int ownerA = 0;
    const int ownerB = 0;
    int live = 0;
    int legsA = 0;
    int legsB = 0;
    int legsNone = 0;
    Log log;
    RoutineScheduler scheduler(log);
    scheduler.start(ticker(legsA, live), &ownerA);
    const RoutineHandle b = scheduler.start(ticker(legsB, live), &ownerB);
    scheduler.start(ticker(legsA, live), &ownerA);
    // Started without an owner, so stopping by owner must pass it over just as it passes over B.
    const RoutineHandle none = scheduler.start(ticker(legsNone, live));

    scheduler.stopAll(&ownerA);
    // Four tickers were live, and the two of owner A are destroyed before stopAll() returns.
    EXPECT_EQ(live, 2);
    EXPECT_EQ(scheduler.runningCount(), 2u);
    EXPECT_TRUE(scheduler.isRunning(b));
    EXPECT_TRUE(scheduler.isRunning(none));
    scheduler.tick(kFrame);
    // Two routines share this counter, each with its first leg. The tick after stopAll() adds
    // nothing, while the counters of B and the ownerless ticker go from 1 to 2.
    EXPECT_EQ(legsA, 2);  // first legs only
    EXPECT_EQ(legsB, 2);
    EXPECT_EQ(legsNone, 2);
}

using StopHow = void (*)(RoutineScheduler&, RoutineHandle self, const void* owner);

// The handle comes in by reference because the caller can assign it only after start() returns.
// During the first leg it is still empty, so stop(self) can name this routine only from a later
// tick; stopping by owner or stopping everything works in both places.
Routine stopper(RoutineScheduler& scheduler, const RoutineHandle& self, const void* owner,
                StopHow how, bool inFirstLeg, std::vector<std::string>& events, int& live) {
    Tracked guard(live);
    if (!inFirstLeg) co_await nextFrame();
    how(scheduler, self, owner);
    // Still inside the stopped frame: ASan would flag this if stop() had destroyed it.
    events.push_back(scheduler.isRunning(self) ? "running after stop" : "leg goes on");
    // A stopped routine runs on to its next suspension point and is destroyed there. The line
    // after this one must never be reached, so its event is missing from the expected list.
    co_await nextFrame();
    events.push_back("resumed after stop");
}

TEST(RoutineStop, StoppingTheRunningRoutineFromInsideDefersTheFree) {
    struct Case {
        const char* name;
        StopHow how;
        bool inFirstLeg;
        // The sibling resumes before the stopper in each tick. It reaches 4 legs if it survives
        // (first leg plus three ticks), 2 if it is stopped during the first tick after its own
        // leg, and 1 if it is stopped while the other routine is still in start().
        int siblingLegs;  // after three ticks; the sibling shares the owner, started first
    };
    const std::vector<Case> cases = {
        {"stop(self) in a tick",
         [](RoutineScheduler& s, RoutineHandle self, const void*) { s.stop(self); }, false, 4},
        {"stopAll(own owner) in a tick",
         [](RoutineScheduler& s, RoutineHandle, const void* owner) { s.stopAll(owner); }, false, 2},
        {"stopEverything() in a tick",
         [](RoutineScheduler& s, RoutineHandle, const void*) { s.stopEverything(); }, false, 2},
        {"stopAll(own owner) in start()",
         [](RoutineScheduler& s, RoutineHandle, const void* owner) { s.stopAll(owner); }, true, 1},
        {"stopEverything() in start()",
         [](RoutineScheduler& s, RoutineHandle, const void*) { s.stopEverything(); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int owner = 0;
        int siblingLegs = 0;
        int siblingLive = 0;
        int live = 0;
        std::vector<std::string> events;
        // Declared ahead of the scheduler so that it outlives the frames holding a reference to
        // it, and ahead of the start() call that both reads and assigns it.
        RoutineHandle self;
        Log log;
        RoutineScheduler scheduler(log);
        scheduler.start(ticker(siblingLegs, siblingLive), &owner);
        self = scheduler.start(stopper(scheduler, self, &owner, c.how, c.inFirstLeg, events, live),
                               &owner);
        scheduler.tick(kFrame);
        EXPECT_FALSE(scheduler.isRunning(self));
        EXPECT_EQ(live, 0);  // freed once the leg suspended
        scheduler.tick(2 * kFrame);
        scheduler.tick(3 * kFrame);
        EXPECT_EQ(events, std::vector<std::string>{"leg goes on"});
        EXPECT_EQ(siblingLegs, c.siblingLegs);
        // A count of 4 marks the one row in which the sibling is left alone; in the others the
        // owner-wide or general stop takes it along.
        EXPECT_EQ(scheduler.runningCount(), c.siblingLegs == 4 ? 1u : 0u);
    }
}

TEST(RoutineStop, StoppingAHandleThatNamesNothingRunningChangesNothing) {
    struct Made {
        RoutineHandle target;
        RoutineHandle survivor;
    };
    using Make = Made (*)(RoutineScheduler&, int& legs, int& live);
    struct Case {
        const char* name;
        Make make;
    };
    const std::vector<Case> cases = {
        {"empty handle",
         [](RoutineScheduler& s, int& legs, int& live) {
             return Made{RoutineHandle{}, s.start(ticker(legs, live))};
         }},
        {"finished handle",
         [](RoutineScheduler& s, int& legs, int& live) {
             const RoutineHandle survivor = s.start(ticker(legs, live));
             int ran = 0;
             int gone = 0;
             // The counters are locals of this lambda, which is fine only because the routine ends
             // inside start() and so leaves no frame that refers to them.
             return Made{s.start(finishesAtOnce(ran, gone)), survivor};
         }},
        {"handle stopped once already",
         [](RoutineScheduler& s, int& legs, int& live) {
             const RoutineHandle survivor = s.start(ticker(legs, live));
             int otherLegs = 0;
             int otherLive = 0;
             const RoutineHandle target = s.start(ticker(otherLegs, otherLive));
             // Stopping destroys the suspended frame right here, before the two local counters it
             // refers to go out of scope.
             s.stop(target);
             return Made{target, survivor};
         }},
        {"stale handle whose slot now holds another routine",
         [](RoutineScheduler& s, int& legs, int& live) {
             int otherLegs = 0;
             int otherLive = 0;
             const RoutineHandle target = s.start(ticker(otherLegs, otherLive));
             s.stop(target);
             // The survivor is started after the stop, so it takes over the freed slot. The old
             // handle must then count as stale, or the later stop() would end the survivor
             // instead.
             return Made{target, s.start(ticker(legs, live))};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int legs = 0;
        int live = 0;
        Log log;
        RoutineScheduler scheduler(log);
        const Made made = c.make(scheduler, legs, live);
        EXPECT_FALSE(scheduler.isRunning(made.target));
        scheduler.stop(made.target);
        EXPECT_TRUE(scheduler.isRunning(made.survivor));
        EXPECT_EQ(scheduler.runningCount(), 1u);
        scheduler.tick(kFrame);
        // The first leg and one tick: the survivor was neither stopped nor resumed twice.
        EXPECT_EQ(legs, 2);
        EXPECT_EQ(live, 1);
    }
}

// Both handles are references because the caller assigns the victim only after this routine has
// started. The first wait lets that happen, and the victim's handle is then read during the tick.
Routine stopsAndReplaces(RoutineScheduler& scheduler, const RoutineHandle& victim, int& victimLive,
                         RoutineHandle& replacement, int& replacementLegs, int& live) {
    co_await nextFrame();
    scheduler.stop(victim);
    // The victim is suspended, not running, so its frame is destroyed inside stop() even though a
    // tick is under way.
    EXPECT_EQ(victimLive, 0);
    // Takes the slot the victim just freed, and comes after `victim` in the tick's walk.
    replacement = scheduler.start(ticker(replacementLegs, live));
    co_await wait(100.0);
}

TEST(RoutineStop, ARoutineDueLaterInTheSameTickCanBeStoppedAndItsSlotReused) {
    RoutineHandle victim;
    int victimLegs = 0;
    int victimLive = 0;
    RoutineHandle replacement;
    int replacementLegs = 0;
    int live = 0;
    Log log;
    RoutineScheduler scheduler(log);
    // Started before the victim, so it resumes first in the tick and can stop the victim while
    // that is still due in the same walk.
    scheduler.start(
        stopsAndReplaces(scheduler, victim, victimLive, replacement, replacementLegs, live));
    victim = scheduler.start(ticker(victimLegs, victimLive));

    scheduler.tick(kFrame);
    EXPECT_EQ(victimLegs, 1);       // never resumed
    EXPECT_EQ(replacementLegs, 1);  // its first leg, not a second one in the same tick
    EXPECT_FALSE(scheduler.isRunning(victim));
    EXPECT_TRUE(scheduler.isRunning(replacement));
    // The replacement joins the walk from the next tick on, which takes it from 1 leg to 2.
    scheduler.tick(2 * kFrame);
    EXPECT_EQ(victimLegs, 1);
    EXPECT_EQ(replacementLegs, 2);
}

// --- nesting and order ---------------------------------------------------------------------

Routine child(std::vector<std::string>& events) {
    events.push_back("child first leg");
    for (;;) {
        co_await nextFrame();
        events.push_back("child leg");
    }
}

// Starts the child in the middle of a leg. The long wait keeps the parent suspended afterwards, so
// the test can stop it by handle while the child runs on.
Routine parent(RoutineScheduler& scheduler, std::vector<std::string>& events,
               RoutineHandle& started) {
    co_await nextFrame();
    events.push_back("parent resumed");
    started = scheduler.start(child(events));
    events.push_back("parent after start");
    co_await wait(100.0);
}

TEST(RoutineNesting, ARoutineStartedInsideAnotherRunsOnItsOwn) {
    std::vector<std::string> events;
    RoutineHandle started;
    Log log;
    RoutineScheduler scheduler(log);
    const RoutineHandle starter = scheduler.start(parent(scheduler, events, started));

    scheduler.tick(kFrame);
    // The child's first leg runs nested inside the parent's call to start(), so its event falls
    // between the two of the parent.
    EXPECT_EQ(events, (std::vector<std::string>{"parent resumed", "child first leg",
                                                "parent after start"}));
    scheduler.stop(starter);
    EXPECT_TRUE(scheduler.isRunning(started));
    scheduler.tick(2 * kFrame);
    EXPECT_EQ(events.back(), "child leg");
    // Three events from the first tick and a single child leg from the second. The child was
    // stopped neither with its parent nor resumed in the tick that started it.
    EXPECT_EQ(events.size(), 4u);
}

TEST(RoutineNesting, RoutinesDueInOneTickResumeInStartOrder) {
    std::vector<std::string> events;
    int legs = 0;
    int live = 0;
    Log log;
    RoutineScheduler scheduler(log);
    const RoutineHandle first = scheduler.start(ticker(legs, live));
    scheduler.start(logsAfter(0.1, "p", events));
    scheduler.stop(first);
    // q reuses the first slot, so walking slots instead of start order would put it before p.
    scheduler.start(logsAfter(0.05, "q", events));
    scheduler.start(logsAfter(0.1, "r", events));
    // One jump to 1.0 s makes all three due together. Although q was due earliest, at 0.05 s, it
    // still comes second, so neither due time nor slot decides the order.
    scheduler.tick(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"p", "q", "r"}));
}

// --- failures ------------------------------------------------------------------------------

Routine throws(bool inFirstLeg, bool standard, int& live) {
    Tracked guard(live);
    if (!inFirstLeg) co_await nextFrame();
    if (standard) throw std::runtime_error("tile missing");
    // An int carries no message, so the log line has to fall back to a fixed text.
    throw 42;
}

TEST(RoutineFailure, AnExceptionEndsOnlyItsRoutineAndLogsOneLine) {
    struct Case {
        const char* name;
        bool inFirstLeg;
        bool standard;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"thrown in start()", true, true, "Routine failed: tile missing"},
        {"thrown in a tick", false, true, "Routine failed: tile missing"},
        {"not a std::exception", false, false, "Routine failed: unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int legs = 0;
        int bystanderLive = 0;
        int live = 0;
        Log log;
        RoutineScheduler scheduler(log);
        const RoutineHandle bystander = scheduler.start(ticker(legs, bystanderLive));
        // With a throw in the first leg, start() must swallow the exception and still return a
        // handle; if it escaped, the test would end here.
        const RoutineHandle failing = scheduler.start(throws(c.inFirstLeg, c.standard, live));
        scheduler.tick(kFrame);
        // The second tick would show a failed routine being resumed or logged again. The bystander
        // reaches 3 legs through it.
        scheduler.tick(2 * kFrame);
        EXPECT_FALSE(scheduler.isRunning(failing));
        EXPECT_EQ(live, 0);
        EXPECT_EQ(failureLines(log), 1u);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_TRUE(scheduler.isRunning(bystander));
        EXPECT_EQ(legs, 3);
        EXPECT_EQ(scheduler.runningCount(), 1u);
    }
}

// --- lifetime ------------------------------------------------------------------------------

TEST(RoutineLifetime, ARoutineOwnsItsFrameUntilStarted) {
    int live = 0;
    int otherLive = 0;
    Log log;
    RoutineScheduler scheduler(log);
    {
        // The body never runs, since a Routine begins suspended. Leaving the scope has to destroy
        // the frame along with its parameter copy.
        Routine unstarted = holdsParameter(Tracked(live));
        EXPECT_EQ(live, 1);  // the frame's copy of the parameter
    }
    EXPECT_EQ(live, 0);

    Routine a = holdsParameter(Tracked(live));
    Routine b = std::move(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(live, 1);

    Routine c = holdsParameter(Tracked(otherLive));
    c = std::move(b);
    EXPECT_EQ(otherLive, 0);  // the overwritten frame is destroyed
    EXPECT_EQ(live, 1);

    // The moved-from Routine owns no frame. Starting it is allowed, gives an empty handle and adds
    // nothing to the running count.
    EXPECT_TRUE(scheduler.start(std::move(a)).empty());
    EXPECT_EQ(scheduler.runningCount(), 0u);
    // Ownership of the frame passes to the scheduler here. The tick below ends the single wait,
    // the routine finishes, and the parameter copy goes with the frame.
    const RoutineHandle handle = scheduler.start(std::move(c));
    EXPECT_TRUE(scheduler.isRunning(handle));
    scheduler.tick(kFrame);
    EXPECT_EQ(live, 0);
}

TEST(RoutineLifetime, DestroyingTheSchedulerFreesEverySuspendedFrame) {
    int live = 0;
    int legs = 0;
    int ran = 0;
    Log log;
    {
        RoutineScheduler scheduler(log);
        scheduler.start(ticker(legs, live));
        scheduler.start(holdsParameter(Tracked(live)));
        scheduler.start(finishesAtOnce(ran, live));
        // Only the ticker is left after this tick: holdsParameter() ends its one wait and
        // finishesAtOnce() was over in start(). The two tickers below bring the live count to 3.
        scheduler.tick(kFrame);
        EXPECT_EQ(live, 1);
        scheduler.start(ticker(legs, live));
        scheduler.start(ticker(legs, live));
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
}

// The wait is far longer than any test runs, so the callback fires only when the scheduler
// destroys the frame, not through a normal finish.
Routine guardedForever(int& live, std::function<void()> onDestroy) {
    Tracked guard(live, std::move(onDestroy));
    co_await wait(1e9);
}

TEST(RoutineLifetime, LocalsMayCallBackIntoTheSchedulerWhileFramesAreDestroyed) {
    for (const bool viaStopEverything : {true, false}) {
        SCOPED_TRACE(viaStopEverything ? "stopEverything()" : "~RoutineScheduler()");
        Log log;
        int live = 0;
        std::vector<bool> selfRunning;
        {
            // The handles come before the scheduler because locals are destroyed in reverse order:
            // the callbacks still read both of them while the scheduler's destructor runs.
            RoutineHandle a;
            RoutineHandle b;
            RoutineScheduler scheduler(log);
            // Each one's destructor stops the other, so one destruction nests inside the other.
            a = scheduler.start(guardedForever(live, [&] {
                // Whichever frame goes first, its callback destroys the other, whose callback then
                // stops the first again. That inner stop names a frame already being destroyed and
                // must do nothing, or the frame would be freed twice.
                scheduler.stop(b);
                selfRunning.push_back(scheduler.isRunning(a));
            }));
            b = scheduler.start(guardedForever(live, [&] {
                scheduler.stop(a);
                selfRunning.push_back(scheduler.isRunning(b));
            }));
            EXPECT_EQ(live, 2);
            // When this is false nothing is stopped by hand, and the end of the scope leaves both
            // frames to the scheduler's destructor.
            if (viaStopEverything) {
                scheduler.stopEverything();
                EXPECT_EQ(scheduler.runningCount(), 0u);
                EXPECT_EQ(live, 0);
            }
        }
        EXPECT_EQ(live, 0);
        // Exactly two entries show that each callback ran once, and both are false because a
        // routine no longer counts as running while its own frame is being destroyed.
        EXPECT_EQ(selfRunning, (std::vector<bool>{false, false}));
    }
}

}  // namespace
}  // namespace lettrail
