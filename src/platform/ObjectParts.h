#pragma once
// The optional parts an object may carry. They are plain records: the frontends draw them, the
// game reads and writes their fields. Parts with behaviour of their own (ButtonPart, LayoutPart)
// have headers of their own.
//
// Sizes and positions are UI units; colours are 0..1 channels.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Vec2.h"

namespace lettrail {

/// A UI rectangle centred on its object. Only width and height exist: objects have no rotation.
struct RectPart {
    float width = 100;   ///< UI units, before the object's world scale
    float height = 100;  ///< UI units, before the object's world scale
};

enum class TextAlign { Left, Center, Right };

/// A text label. `text` is UTF-8, laid out inside the object's rectangle by TextLayout: broken
/// at word boundaries and shrunk down to the minimum size when it does not fit at its own.
struct TextPart {
    std::string text;
    float fontSize = 32;  ///< UI units, the em (a line of DejaVu Sans is about 1.16 em)
    /// The smallest em the label may shrink to, UI units; unset: TextLayout::minSizeOf's default.
    std::optional<float> minSize;
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

/// A vertical two-colour gradient (the map parts' materials): top colour at the top edge.
struct Gradient {
    Color top;
    Color bottom;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

/// A coloured image. `picture` names a piece of the project's art ("chest", "diamond", ...); an
/// empty picture draws a plain rectangle in `color`. The colour tints the picture.
struct ImagePart {
    Color color;
    std::string picture;
    std::optional<Gradient> gradient;  ///< when set, drawn instead of the flat colour
    /// False for a picture drawn over what the player touches (the tutorial hand): touches go
    /// through it to whatever lies below.
    bool raycastTarget = true;
};

/// A horizontal slider (the progress bar). value stays within [minValue, maxValue].
struct SliderPart {
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
};

/// A one-line text input.
struct InputFieldPart {
    std::string text;
    std::string placeholder;
    bool password = false;        ///< drawn as dots; the text is still plain in memory
    int characterLimit = 0;       ///< letters (code points); 0 is no limit
    std::string submitOperation;  ///< operation Enter calls ("SaveLoadManager.kaydet"); may be ""
    // While the player types into it (TextEntry keeps these):
    bool focused = false;
    std::size_t caret = 0;    ///< letters before the caret
    std::string composition;  ///< an input method's text not yet committed, shown at the caret
};

/// A scroll view: its child named `content` moves inside the view's rectangle, which clips it.
/// The normalized position is 0 at the start (left or bottom) and 1 at the end.
struct ScrollViewPart {
    std::string content = "Content";
    bool horizontal = false;
    bool vertical = true;
    Vec2 normalizedPosition{0, 0};
};

/// A particle effect (dust, confetti). The frontend animates it; the game only starts it.
struct ParticlePart {
    std::string effect;
    bool playing = false;
    std::uint32_t plays = 0;  ///< how many times play() was called, for tests
    void play() {
        playing = true;
        ++plays;
    }
};

/// Receives the pointer events of the object under the pointer. Either callback may be empty.
struct PointerReceiverPart {
    std::function<void()> onPressed;
    std::function<void()> onEntered;
};

enum class BodyType { Static, Dynamic, Kinematic };

class GameObject;

/// A 2D rigid body with a box collider. The physics layer makes the simulated body from these
/// settings and keeps it in step with the object.
struct BodyPart {
    BodyType type = BodyType::Dynamic;
    Vec2 colliderSize{100, 100};  ///< UI units, before the object's world scale
    bool freezeRotation = true;
    float gravityScale = 1;
    /// Velocity the body starts with, UI units of its frame per second (a box is launched down
    /// from its spawn point so it clears the point before the next box of its column appears).
    Vec2 initialVelocity{0, 0};
    /// When false the collider keeps its full size while the object's own scale changes (a box
    /// growing in from scale 0 is solid from its first step: a frame may hold several physics
    /// steps before the growth is drawn, and a box without a collider would fall through the
    /// one below it).
    bool colliderFollowsScale = true;
    /// Called after a physics step in which this body began to touch `other`; `point` is the
    /// first contact point in UI units. Not copied when an object is cloned.
    std::function<void(GameObject& other, Vec2 point)> onCollisionBegin;
};

/// A panel: something shown over a screen (a confirmation, a reward, the settings) that the
/// player has to deal with before the screen behind it. Declared in the scene file, so that a
/// panel brings its own back-key rule, modality and shade (Panels.h reads them):
///  - the back key acts on the topmost panel the player sees, as `back` says;
///  - while a modal panel shows, a touch meant for anything drawn before it (the screen, the
///    banner, a panel below) reaches nothing;
///  - a dimming panel is drawn over a shade of the whole canvas.
struct PanelPart {
    enum class Back {
        Close,      ///< the back key hides the panel (and ends the typing in its fields)
        Ignore,     ///< the back key does nothing: the panel must be answered
        Quit,       ///< the back key opens the game's quit confirmation over the panel
        Operation,  ///< the back key calls `operation` (what the panel's own back button does)
    };
    Back back = Back::Close;
    std::string operation;  ///< for Back::Operation: a registered operation's name
    bool modal = true;
    /// False for a panel that shades or hides the screen itself (a full-screen panel).
    bool dim = true;
};

/// Opacity of an object and everything below it (0 transparent .. 1 opaque).
struct GroupPart {
    float alpha = 1;
};

}  // namespace lettrail
