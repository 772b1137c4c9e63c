#pragma once
// AdSimSettings: how the simulated ad services behave: whether the consent rule applies, how
// many loads fill, how long answers take and how long an ad stays on screen. The window takes
// them from its settings, the simulator from its command line, a test from its own code.

namespace lettrail {

/// The three ad formats the game shows.
enum class AdFormat { Banner, Interstitial, Rewarded };

/// What the next loads of a format do when a script has chosen (SimulatedAdUnit::setMode).
enum class AdLoadMode {
    Fill,    ///< the ad loads
    NoFill,  ///< the network has no ad: the load fails with "No fill"
    Fail,    ///< the load itself fails: "Load failed"
};

struct AdSimSettings {
    enum class Kind {
        Simulated,  ///< the scriptable services below
        Null,       ///< nothing ever loads, no answer ever comes
    };
    Kind kind = Kind::Simulated;
    /// Answers come from a thread of the service's own, as on a phone; false answers from the
    /// main loop (a build without threads). Either way they reach the game on the loop.
    bool threaded = true;
    /// What the consent question is answered: true as a phone in the EU would say.
    bool gdprApplies = false;
    /// The share of loads that fill, 0..1, spread evenly (a rate of 0.5 fills every second load).
    double fillRate = 1.0;
    /// Frames from a load to its answer; at least 1.
    int loadDelayFrames = 1;
    /// Seconds an interstitial or a video counts down on screen before it may be closed as
    /// watched (a video then reports its completion); 0 keeps it until a script ends it.
    double showSeconds = 0;
};

}  // namespace lettrail
