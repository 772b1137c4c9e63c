/*
 * Keeps one growing bounding box per visit and a list of opaque boxes, and answers by comparing
 * the two, so hidden() is right only once the covers of later visits are recorded.
 */
#include "frontend/window/Occlusion.h"

#include <algorithm>

namespace lettrail {

// Boxes that do not meet give right <= left or bottom <= top, which empty() reports.
Occlusion::Box Occlusion::Box::intersect(const Box& o) const {
    return Box{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
}

void Occlusion::clear() {
    bounds_.clear();
    covers_.clear();
}

void Occlusion::touched(std::size_t visit, const Box& box) {
    if (box.empty()) return;
    // Visits passed over get default boxes, which are empty and so count as untouched.
    if (bounds_.size() <= visit) bounds_.resize(visit + 1);
    Box& b = bounds_[visit];
    b = b.empty() ? box
                  : Box{std::min(b.left, box.left), std::min(b.top, box.top),
                        std::max(b.right, box.right), std::max(b.bottom, box.bottom)};
}

void Occlusion::covered(std::size_t visit, const Box& box) {
    if (box.empty()) return;
    if (!covers_.empty()) {
        Cover& last = covers_.back();
        if (last.visit == visit && last.box.left == box.left && last.box.right == box.right &&
            last.box.bottom == box.top) {
            // Rows 0..1 and 1..2 become one box 0..2. hidden() needs a single cover to hold the
            // whole visit and does not add covers together.
            last.box.bottom = box.bottom;
            return;
        }
    }
    covers_.push_back(Cover{visit, box});
}

bool Occlusion::hidden(std::size_t visit, std::size_t coverTo) const {
    if (visit >= bounds_.size() || bounds_[visit].empty()) return false;
    const Box& b = bounds_[visit];
    return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& c) {
        return c.visit > visit && c.visit <= coverTo && c.box.left <= b.left &&
               c.box.top <= b.top && c.box.right >= b.right && c.box.bottom >= b.bottom;
    });
}

bool Occlusion::touches(std::size_t visit, const Box& box) const {
    if (visit >= bounds_.size() || bounds_[visit].empty()) return false;
    const Box& b = bounds_[visit];
    return b.left <= box.left && b.top <= box.top && b.right >= box.right && b.bottom >= box.bottom;
}

}  // namespace lettrail
