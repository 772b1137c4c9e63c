#pragma once
// GameObject: one node of a scene's object tree.
//
//  - Ownership: a parent owns its children (in order); lookups return non-owning pointers that
//    stay valid for the current frame. Keep anything longer as an ObjectHandle.
//  - Destruction is deferred: destroy() marks the object and everything below it; the object is
//    still readable (and still counted by its parent's layout) until the frame ends, when the
//    scene removes it and its handles turn null.
//  - Positions: localPosition is relative to the parent's position and multiplied by the
//    parent's world scale, in UI units with y up. There is no rotation.
//  - Parts are optional; a missing part reads as nullptr.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ButtonPart.h"
#include "platform/LayoutPart.h"
#include "platform/ObjectHandle.h"
#include "platform/ObjectParts.h"
#include "platform/Vec2.h"

namespace lettrail {

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- identity and state -------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ObjectHandle handle() const { return ObjectHandle(anchor_); }

    /// The object's own flag. An inactive object and everything below it is not drawn and gets
    /// no input, but can still be found and changed.
    bool activeSelf() const { return active_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    void setActive(bool active);

    // --- tree ---------------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    /// The i-th child (0-based), or nullptr when there is none.
    GameObject* child(std::size_t index) const;
    /// Position of this object among its parent's children; 0 for a root.
    std::size_t siblingIndex() const;
    /// Finds a descendant by names joined with "/" ("normal/Panel/diamondText"), the first
    /// child of each name in order. An empty path is this object. nullptr when any step fails.
    GameObject* find(std::string_view path) const;
    /// Names from the root's child down to this object, joined by "/" (the root itself is "").
    std::string path() const;

    /// Takes ownership of `child` as the last child (or at `index`), keeping its local position
    /// and scale. Returns the child. Redoes this object's layout.
    GameObject& addChild(std::unique_ptr<GameObject> child);
    GameObject& insertChild(std::size_t index, std::unique_ptr<GameObject> child);
    /// Moves this object under `newParent`. With keepWorld the world position stays and the
    /// local position and scale are recomputed; otherwise the local values stay.
    void setParent(GameObject& newParent, bool keepWorld = true);

    // --- placement ----------------------------------------------------------------------------
    Vec2 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec2 position) { localPosition_ = position; }
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 scale) { localScale_ = scale; }
    Vec2 worldPosition() const;
    void setWorldPosition(Vec2 position);
    Vec2 worldScale() const;
    /// The rectangle's size after the world scale; {0,0} without a rectangle.
    Vec2 worldSize() const;
    /// A physics space gives the bodies below it their frame: they move in its local units, so
    /// it can be drawn at any scale without changing what the physics (or the neighbour rule of
    /// the board, which measures in the same frame) sees.
    bool isPhysicsSpace() const { return physicsSpace_; }
    void setPhysicsSpace(bool space) { physicsSpace_ = space; }

    // --- destruction --------------------------------------------------------------------------
    /// Marks this object (and its subtree) for removal at the end of the frame.
    void destroy();
    /// True from destroy() until the object is removed.
    bool isDestroyed() const { return destroyed_; }
    /// Removes every child marked destroyed, at any depth, and redoes the layouts that lost a
    /// child. The scene calls this at the end of each frame; it looks only into the branches
    /// where something was destroyed, so a frame that destroyed nothing costs nothing.
    void collectDestroyed();

    // --- physics registration -----------------------------------------------------------------
    /// True from addBody() (or a clone that carries a body) until the physics makes the body,
    /// and again when the physics forgets a body it made (Physics::clear).
    bool bodyPending() const { return bodyPending_; }
    void setBodyPending(bool pending);
    /// True while this object or one below it has a pending body. A physics step looks only
    /// into such branches for new bodies, and clears the mark of each branch it searched.
    bool bodiesPendingBelow() const { return bodiesPendingBelow_; }
    void clearBodiesPendingBelow() { bodiesPendingBelow_ = false; }

    // --- parts --------------------------------------------------------------------------------
    RectPart* rect() { return get(rect_); }
    TextPart* text() { return get(text_); }
    ImagePart* image() { return get(image_); }
    SliderPart* slider() { return get(slider_); }
    InputFieldPart* inputField() { return get(input_); }
    ScrollViewPart* scrollView() { return get(scroll_); }
    LayoutPart* layout() { return get(layout_); }
    ParticlePart* particles() { return get(particles_); }
    ButtonPart* button() { return get(button_); }
    PointerReceiverPart* pointerReceiver() { return get(pointer_); }
    BodyPart* body() { return get(body_); }
    GroupPart* group() { return get(group_); }
    PanelPart* panel() { return get(panel_); }
    const RectPart* rect() const { return get(rect_); }
    const TextPart* text() const { return get(text_); }
    const ImagePart* image() const { return get(image_); }
    const SliderPart* slider() const { return get(slider_); }
    const InputFieldPart* inputField() const { return get(input_); }
    const ScrollViewPart* scrollView() const { return get(scroll_); }
    const LayoutPart* layout() const { return get(layout_); }
    const ParticlePart* particles() const { return get(particles_); }
    const ButtonPart* button() const { return get(button_); }
    const PointerReceiverPart* pointerReceiver() const { return get(pointer_); }
    const BodyPart* body() const { return get(body_); }
    const GroupPart* group() const { return get(group_); }
    const PanelPart* panel() const { return get(panel_); }

    RectPart& addRect(RectPart part = {}) { return rect_.emplace(std::move(part)); }
    TextPart& addText(TextPart part = {}) { return text_.emplace(std::move(part)); }
    ImagePart& addImage(ImagePart part = {}) { return image_.emplace(std::move(part)); }
    SliderPart& addSlider(SliderPart part = {}) { return slider_.emplace(std::move(part)); }
    InputFieldPart& addInputField(InputFieldPart part = {}) {
        return input_.emplace(std::move(part));
    }
    ScrollViewPart& addScrollView(ScrollViewPart part = {}) {
        return scroll_.emplace(std::move(part));
    }
    /// Adding a layout lays the children out at once.
    LayoutPart& addLayout(LayoutPart part = {});
    ParticlePart& addParticles(ParticlePart part = {}) {
        return particles_.emplace(std::move(part));
    }
    ButtonPart& addButton(ButtonPart part = {}) { return button_.emplace(std::move(part)); }
    PointerReceiverPart& addPointerReceiver(PointerReceiverPart part = {}) {
        return pointer_.emplace(std::move(part));
    }
    /// The body is made at the next physics step (bodyPending()).
    BodyPart& addBody(BodyPart part = {});
    GroupPart& addGroup(GroupPart part = {}) { return group_.emplace(std::move(part)); }
    PanelPart& addPanel(PanelPart part = {}) { return panel_.emplace(std::move(part)); }

    /// Lays the active children out again (a layout's forced rebuild); nothing without a layout.
    void rebuildLayout();

    // --- behaviours ---------------------------------------------------------------------------
    /// Attaches a behaviour; the object owns it. Returns it.
    template <class T, class... Args>
    T& addBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *behaviour;
        attach(std::move(behaviour));
        return ref;
    }
    /// The first behaviour of type T, or nullptr.
    template <class T>
    T* behaviour() const {
        for (const auto& b : behaviours_) {
            if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
        }
        return nullptr;
    }

    /// A deep copy of this object's name, flags, placement and data parts (not behaviours, not
    /// run-time listeners or pointer callbacks), as an unattached tree.
    std::unique_ptr<GameObject> clone() const;

private:
    template <class T>
    static T* get(std::optional<T>& part) {
        return part ? &*part : nullptr;
    }
    template <class T>
    static const T* get(const std::optional<T>& part) {
        return part ? &*part : nullptr;
    }
    void attach(std::unique_ptr<Behaviour> behaviour);
    std::unique_ptr<GameObject> detachChild(GameObject& child);
    void markDestroyed();
    /// Sets `mark` on every ancestor, stopping at one that has it already (an ancestor of a
    /// marked object is always marked, so the rest of the way up is too).
    void markAncestors(bool GameObject::*mark);

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool physicsSpace_ = false;
    bool destroyedBelow_ = false;  // a descendant is marked destroyed and not yet removed
    bool bodyPending_ = false;
    bool bodiesPendingBelow_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vec2 localPosition_{0, 0};
    Vec2 localScale_{1, 1};
    std::shared_ptr<ObjectHandle::Anchor> anchor_;

    std::optional<RectPart> rect_;
    std::optional<TextPart> text_;
    std::optional<ImagePart> image_;
    std::optional<SliderPart> slider_;
    std::optional<InputFieldPart> input_;
    std::optional<ScrollViewPart> scroll_;
    std::optional<LayoutPart> layout_;
    std::optional<ParticlePart> particles_;
    std::optional<ButtonPart> button_;
    std::optional<PointerReceiverPart> pointer_;
    std::optional<BodyPart> body_;
    std::optional<GroupPart> group_;
    std::optional<PanelPart> panel_;

    // Declared last so behaviours die before the parts and children they may look at.
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace lettrail
