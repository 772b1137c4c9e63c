#pragma once
// SdkCallbackQueue: where the outside services' answers wait for the main loop. An SDK answers on
// a thread of its own, and nothing it says may touch the game there; so every answer is posted
// here with the frame it is due in and the scene it belongs to, and the engine delivers the due
// ones at the start of each frame, on the main thread, in the order they were posted.
//
// Traps:
//  - Delivery happens only at the start of a frame, never inside another callback: an answer
//    posted while frame k runs (from any thread) waits for frame k + 1 at the earliest.
//  - An answer stamped for a scene that has ended is dropped, never handed to the next scene
//    (unless it is stamped for kAnyScene).
//  - stamp() and beginFrame() belong to the main thread; post() may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace lettrail {

class SdkCallbackQueue {
public:
    /// When, and for which scene, an answer is meant. Taken on the main thread when the request
    /// is made, so the thread that posts the answer decides nothing about its timing.
    struct Stamp {
        std::uint64_t dueFrame = 0;  ///< delivered at the start of this frame (or the first after)
        std::uint64_t scene = 0;     ///< the scene generation it belongs to
    };
    /// A stamp's scene for an answer that belongs to no scene: the service's own bookkeeping,
    /// which must happen whichever scene runs by then (it tells the game nothing itself).
    static constexpr std::uint64_t kAnyScene = ~std::uint64_t{0};

    /// A stamp `delayFrames` frames after the current one (never earlier than the next frame),
    /// for the scene running now.
    Stamp stamp(int delayFrames) const;
    /// Queues `callback`; safe from any thread.
    void post(Stamp stamp, std::function<void()> callback);

    /// The start of frame `frame`: delivers, in posting order, every answer due by then whose
    /// scene is still the running one, and drops the due answers of scenes that have ended.
    /// Returns how many were delivered.
    std::size_t beginFrame(std::uint64_t frame);
    /// A new scene has started: answers stamped before now belong to a scene that is gone.
    void sceneStarted();
    /// The running scene's generation (0 before the first scene).
    std::uint64_t scene() const { return scene_; }
    /// Answers posted and neither delivered nor dropped yet.
    std::size_t pending() const;

private:
    struct Entry {
        Stamp stamp;
        std::uint64_t order;
        std::function<void()> callback;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;   // guarded by mutex_
    std::uint64_t nextOrder_ = 0;  // guarded by mutex_
    std::uint64_t frame_ = 0;      // main thread only
    std::uint64_t scene_ = 0;      // main thread only
};

}  // namespace lettrail
