#pragma once
// Vec2: a 2D point or extent in UI units. The UI's y axis points up, as on the phone platform the
// game was designed for: a box with a larger y stands higher on the screen.

namespace lettrail {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    /// Component-wise product, for applying a scale.
    friend Vec2 scaled(Vec2 a, Vec2 s) { return {a.x * s.x, a.y * s.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

}  // namespace lettrail
