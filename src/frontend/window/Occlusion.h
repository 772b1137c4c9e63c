#pragma once
// Occlusion: which objects of a picture need not be drawn, because what is drawn after them
// leaves every pixel they would touch opaque. A panel open over the menu hides most of the
// menu, and the software renderer blends every hidden pixel all the same.
//
// A frame is walked twice (SceneRenderer::draw): first only recorded, each object's visit
// saying which pixels it would touch and which it would leave opaque, then drawn, skipping the
// visits hidden() names. Boxes are whole output pixels; what is recorded must be conservative:
// touched boxes a little larger than the drawing, covered ones a little smaller.

#include <cstddef>
#include <vector>

namespace lettrail {

class Occlusion {
public:
    /// Output pixels, `right` and `bottom` outside. Empty when right <= left or bottom <= top.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool empty() const { return right <= left || bottom <= top; }
        Box intersect(const Box& o) const;
    };

    void clear();
    /// Visit `visit` draws into `box` (its bounds grow to hold it).
    void touched(std::size_t visit, const Box& box);
    /// Visit `visit` leaves every pixel of `box` opaque. A box that continues the visit's last
    /// one straight below it (the rows of a gradient) is joined to it.
    void covered(std::size_t visit, const Box& box);
    /// True when visit `visit` touched some pixels and one box covered by a later visit, up to
    /// visit `coverTo`, holds them all.
    bool hidden(std::size_t visit, std::size_t coverTo = static_cast<std::size_t>(-1)) const;
    /// True when visit `visit` touched every pixel of `box`.
    bool touches(std::size_t visit, const Box& box) const;

private:
    struct Cover {
        std::size_t visit;
        Box box;
    };
    std::vector<Box> bounds_;  // by visit
    std::vector<Cover> covers_;
};

}  // namespace lettrail
