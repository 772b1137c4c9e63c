#pragma once
// LayoutPart: lays the object's active children out in a row (left to right) or a column (top to
// bottom). A layout is redone whenever a child is added or finally removed, and on request.
// Children that were destroyed in the current frame still take their place until the frame ends.

namespace lettrail {

enum class LayoutKind { Row, Column };

struct LayoutPart {
    LayoutKind kind = LayoutKind::Row;
    float spacing = 0;       ///< UI units between neighbouring children
    float paddingStart = 0;  ///< before the first child: left of a row, top of a column
    float paddingEnd = 0;    ///< after the last child
    /// Spread the children evenly over the object's width (row) or height (column): each child
    /// gets an equal slot and stands at the slot's centre; spacing is ignored.
    bool spread = false;
};

}  // namespace lettrail
