#include "platform/sdk/SdkCallbackQueue.h"

#include <algorithm>

namespace lettrail {

SdkCallbackQueue::Stamp SdkCallbackQueue::stamp(int delayFrames) const {
    const std::uint64_t delay = delayFrames < 1 ? 1 : static_cast<std::uint64_t>(delayFrames);
    return Stamp{frame_ + delay, scene_};
}

void SdkCallbackQueue::post(Stamp stamp, std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(Entry{stamp, nextOrder_++, std::move(callback)});
}

std::size_t SdkCallbackQueue::beginFrame(std::uint64_t frame) {
    frame_ = frame;
    std::vector<Entry> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto notDue = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.stamp.dueFrame <= frame;
        });
        due.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(notDue));
        entries_.erase(entries_.begin(), notDue);
    }
    // Posting order across threads is the order the lock was taken; answers due in an earlier
    // frame (a frame skipped) come first.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        if (a.stamp.dueFrame != b.stamp.dueFrame) return a.stamp.dueFrame < b.stamp.dueFrame;
        return a.order < b.order;
    });
    std::size_t delivered = 0;
    for (Entry& e : due) {
        // A callback may load a scene; the switch happens at the frame's end, but an answer of a
        // scene that ended before this frame is never run.
        if (e.stamp.scene != scene_ && e.stamp.scene != kAnyScene) continue;
        e.callback();
        ++delivered;
    }
    return delivered;
}

void SdkCallbackQueue::sceneStarted() {
    ++scene_;
}

std::size_t SdkCallbackQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace lettrail
