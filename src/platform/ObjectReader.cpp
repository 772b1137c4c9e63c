/*
 * Turns parsed JSON into a tree of GameObjects with their parts, refusing the whole input at the
 * first thing it does not accept. Text goes through parse() or load() to become JSON, and read()
 * then walks that JSON from the root down, handing each part's JSON to a small reader that starts
 * from the part's defaults and overwrites what the JSON gives. A refusal anywhere is thrown as a
 * ReadFailure carrying the path walked so far, and read() turns it into a failed Result. The
 * object count is the state that lasts between calls: successive reads on one reader draw on the
 * same budget.
 */
#include "platform/ObjectReader.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/AssetStore.h"
#include "platform/JsonDepth.h"
#include "platform/TemplateLibrary.h"
#include "platform/Utf8.h"

namespace lettrail {

using nlohmann::json;

namespace {

// Thrown inside the reader only and turned into an Error at read()'s edge.
struct ReadFailure {
    // Where in the JSON the reader stood, built up on the way down, as in
    // "root.children[2].rect.w".
    std::string path;
    // What was wrong there, without the file name, which read() puts in front.
    std::string message;
};

// Does not return, so the code behind a check may rely on what was checked. In read(), for
// example, the name's iterator is dereferenced right after the test for a missing name.
[[noreturn]] void fail(const std::string& path, const std::string& message) {
    throw ReadFailure{path, message};
}

// The objects of a tree, its root included. Trees are as deep as a file lets them nest.
std::size_t countObjects(const GameObject& object) {
    // The object itself counts as one, so a leaf gives 1. A root with two children, one of which
    // has a child of its own, gives 1 + 1 + 2 = 4.
    std::size_t count = 1;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        count += countObjects(*object.child(i));
    return count;
}

// Comes before allowOnly() in each reader, because the keys that one walks exist only on a JSON
// object.
void requireObject(const json& j, const std::string& path) {
    if (!j.is_object()) fail(path, "expected an object");
}

// Refuses a member that is not listed, so a misspelt key is an error instead of a setting silently
// left at its default. A new member therefore has to be added to its reader's list as well as read
// there. An empty object passes.
void allowOnly(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known) fail(path + "." + it.key(), "unknown member");
    }
}

// Takes integers as well as fractions.
float number(const json& j, const std::string& path) {
    if (!j.is_number()) fail(path, "expected a number");
    double v = j.get<double>();
    // The range is tested while the value is still a double, since converting a double beyond
    // float's range to float is undefined behaviour. 1e39 is refused here, while 3e38 still fits.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        fail(path, "number out of range");
    }
    return static_cast<float>(v);
}

bool boolean(const json& j, const std::string& path) {
    // Numbers do not stand in for booleans: 0 and 1 are refused.
    if (!j.is_boolean()) fail(path, "expected true or false");
    return j.get<bool>();
}

std::string string(const json& j, const std::string& path) {
    if (!j.is_string()) fail(path, "expected a string");
    return j.get<std::string>();
}

int integer(const json& j, const std::string& path) {
    // Goes by how the number is stored, so 3 passes and 3.0, held as a floating-point value, does
    // not.
    if (!j.is_number_integer()) fail(path, "expected an integer");
    auto v = j.get<std::int64_t>();
    // Also stops unsigned values too large for 64 signed bits: 18446744073709551615 comes out of
    // the conversion as -1 and fails the test for negatives. Zero is allowed.
    if (v < 0 || v > std::numeric_limits<int>::max()) fail(path, "integer out of range");
    return static_cast<int>(v);
}

// Exactly two elements, x first. Each goes through number() with its own index in the path, so a
// bad y is reported at "[1]".
Vec2 pair(const json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 2) fail(path, "expected [x, y]");
    return {number(j[0], path + "[0]"), number(j[1], path + "[1]")};
}

Color color(const json& j, const std::string& path) {
    // Two spellings are accepted: a hex string, decoded by Color::fromHex, or a list of three or
    // four channels from 0 to 1.
    if (j.is_string()) {
        auto c = Color::fromHex(j.get<std::string>());
        if (!c) fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *c;
    }
    // The upper bound also keeps the loop below inside the four elements of ch.
    if (!j.is_array() || j.size() < 3 || j.size() > 4) fail(path, "expected a colour");
    // Alpha starts at 1, so a list of three channels gives an opaque colour: [1, 0, 0] becomes 1,
    // 0, 0, 1.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string at = path + "[" + std::to_string(i) + "]";
        ch[i] = number(j[i], at);
        if (ch[i] < 0 || ch[i] > 1) fail(at, "colour channel outside 0..1");
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Makes a member optional: when the key is absent, apply is not called and the target keeps the
// value it had. A key that is present with null does reach apply, where the typed readers refuse
// it. The path passed on already ends in the key, so apply can report it as it is.
template <class F>
void member(const json& j, const char* key, const std::string& path, F&& apply) {
    auto it = j.find(key);
    if (it != j.end()) apply(*it, path + "." + key);
}

RectPart readRect(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"w", "h"});
    RectPart r;
    member(j, "w", path, [&](const json& v, const std::string& p) { r.width = number(v, p); });
    member(j, "h", path, [&](const json& v, const std::string& p) { r.height = number(v, p); });
    // Zero is a valid size. The check waits until both members are read, and names the rectangle
    // instead of one side.
    if (r.width < 0 || r.height < 0) fail(path, "negative size");
    return r;
}

TextPart readText(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"value", "size", "minSize", "color", "align", "bold"});
    TextPart t;
    member(j, "value", path, [&](const json& v, const std::string& p) { t.text = string(v, p); });
    member(j, "size", path,
           [&](const json& v, const std::string& p) { t.fontSize = number(v, p); });
    member(j, "minSize", path,
           [&](const json& v, const std::string& p) { t.minSize = number(v, p); });
    member(j, "color", path, [&](const json& v, const std::string& p) { t.color = color(v, p); });
    member(j, "bold", path, [&](const json& v, const std::string& p) { t.bold = boolean(v, p); });
    // The spelling must match exactly, lower case included. An unknown word is an error and does
    // not fall back to the centred default.
    member(j, "align", path, [&](const json& v, const std::string& p) {
        std::string a = string(v, p);
        if (a == "left")
            t.align = TextAlign::Left;
        else if (a == "center")
            t.align = TextAlign::Center;
        else if (a == "right")
            t.align = TextAlign::Right;
        else
            fail(p, "expected \"left\", \"center\" or \"right\"");
    });
    // Runs after all members are read because it compares two of them, in whatever order the file
    // has them. When "size" is absent the default of 32 counts: a "minSize" of 40 alone is
    // refused, one of 20 passes. A label without "minSize" skips the test and leaves the field
    // unset.
    if (t.minSize && !(*t.minSize > 0 && *t.minSize <= t.fontSize)) {
        fail(path + ".minSize", "expected a size above 0 and not above \"size\"");
    }
    return t;
}

ImagePart readImage(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"color", "picture", "gradient", "raycastTarget"});
    ImagePart im;
    member(j, "color", path, [&](const json& v, const std::string& p) { im.color = color(v, p); });
    member(j, "picture", path,
           [&](const json& v, const std::string& p) { im.picture = string(v, p); });
    member(j, "gradient", path, [&](const json& v, const std::string& p) {
        // Both colours are required, top first, and each may use either spelling color() accepts.
        if (!v.is_array() || v.size() != 2) fail(p, "expected [top colour, bottom colour]");
        im.gradient = Gradient{color(v[0], p + "[0]"), color(v[1], p + "[1]")};
    });
    member(j, "raycastTarget", path,
           [&](const json& v, const std::string& p) { im.raycastTarget = boolean(v, p); });
    return im;
}

SliderPart readSlider(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"value", "min", "max"});
    SliderPart s;
    member(j, "value", path, [&](const json& v, const std::string& p) { s.value = number(v, p); });
    member(j, "min", path, [&](const json& v, const std::string& p) { s.minValue = number(v, p); });
    member(j, "max", path, [&](const json& v, const std::string& p) { s.maxValue = number(v, p); });
    // The limits are compared after reading, defaults included: {"min": 2} alone fails, because
    // max is still 1. Equal limits are allowed and leave a single possible value.
    if (s.minValue > s.maxValue) fail(path, "min is above max");
    // A range that excludes the default value of 0 needs a "value" of its own. {"min": 1, "max":
    // 5} is refused at ".value" although the file has no such member, while adding "value": 1
    // makes it pass.
    if (s.value < s.minValue || s.value > s.maxValue) fail(path + ".value", "outside min..max");
    return s;
}

InputFieldPart readInput(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"text", "placeholder", "password", "limit", "submit"});
    InputFieldPart in;
    member(j, "text", path, [&](const json& v, const std::string& p) { in.text = string(v, p); });
    member(j, "placeholder", path,
           [&](const json& v, const std::string& p) { in.placeholder = string(v, p); });
    member(j, "password", path,
           [&](const json& v, const std::string& p) { in.password = boolean(v, p); });
    member(j, "limit", path,
           [&](const json& v, const std::string& p) { in.characterLimit = integer(v, p); });
    member(j, "submit", path,
           [&](const json& v, const std::string& p) { in.submitOperation = string(v, p); });
    // Puts the caret behind the last letter of the text just read, so it must follow the "text"
    // member. It counts letters, not bytes: "é" takes two bytes in UTF-8 but moves the caret by
    // one. An empty field gets 0.
    in.caret = utf8::letterCount(in.text);
    return in;
}

ScrollViewPart readScroll(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"content", "horizontal", "vertical"});
    ScrollViewPart s;
    member(j, "content", path,
           [&](const json& v, const std::string& p) { s.content = string(v, p); });
    member(j, "horizontal", path,
           [&](const json& v, const std::string& p) { s.horizontal = boolean(v, p); });
    member(j, "vertical", path,
           [&](const json& v, const std::string& p) { s.vertical = boolean(v, p); });
    return s;
}

// Reads settings only; the children are not touched until read() hands the result to addLayout().
LayoutPart readLayout(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"kind", "spacing", "paddingStart", "paddingEnd", "spread"});
    LayoutPart l;
    member(j, "kind", path, [&](const json& v, const std::string& p) {
        std::string k = string(v, p);
        if (k == "row")
            l.kind = LayoutKind::Row;
        else if (k == "column")
            l.kind = LayoutKind::Column;
        else
            fail(p, "expected \"row\" or \"column\"");
    });
    member(j, "spacing", path,
           [&](const json& v, const std::string& p) { l.spacing = number(v, p); });
    member(j, "paddingStart", path,
           [&](const json& v, const std::string& p) { l.paddingStart = number(v, p); });
    member(j, "paddingEnd", path,
           [&](const json& v, const std::string& p) { l.paddingEnd = number(v, p); });
    member(j, "spread", path,
           [&](const json& v, const std::string& p) { l.spread = boolean(v, p); });
    return l;
}

ParticlePart readParticles(const json& j, const std::string& path) {
    requireObject(j, path);
    // The effect's name is the one thing a file may set. The playing flag and the play counter
    // keep their defaults, and naming either is refused as an unknown member.
    allowOnly(j, path, {"effect"});
    ParticlePart pp;
    member(j, "effect", path,
           [&](const json& v, const std::string& p) { pp.effect = string(v, p); });
    return pp;
}

ButtonPart readButton(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"operation", "interactable"});
    ButtonPart b;
    // The name is stored as written; whether such an operation exists is not checked here.
    member(j, "operation", path,
           [&](const json& v, const std::string& p) { b.operation = string(v, p); });
    member(j, "interactable", path,
           [&](const json& v, const std::string& p) { b.interactable = boolean(v, p); });
    return b;
}

BodyPart readBody(const json& j, const std::string& path) {
    requireObject(j, path);
    // The collision callback has no key: it cannot come from a file and stays empty until code
    // sets it.
    allowOnly(j, path,
              {"type", "collider", "freezeRotation", "gravityScale", "initialVelocity",
               "colliderFollowsScale"});
    BodyPart b;
    member(j, "type", path, [&](const json& v, const std::string& p) {
        std::string t = string(v, p);
        if (t == "static")
            b.type = BodyType::Static;
        else if (t == "dynamic")
            b.type = BodyType::Dynamic;
        else if (t == "kinematic")
            b.type = BodyType::Kinematic;
        else
            fail(p, "expected \"static\", \"dynamic\" or \"kinematic\"");
    });
    member(j, "collider", path,
           [&](const json& v, const std::string& p) { b.colliderSize = pair(v, p); });
    member(j, "freezeRotation", path,
           [&](const json& v, const std::string& p) { b.freezeRotation = boolean(v, p); });
    member(j, "gravityScale", path,
           [&](const json& v, const std::string& p) { b.gravityScale = number(v, p); });
    member(j, "colliderFollowsScale", path,
           [&](const json& v, const std::string& p) { b.colliderFollowsScale = boolean(v, p); });
    member(j, "initialVelocity", path,
           [&](const json& v, const std::string& p) { b.initialVelocity = pair(v, p); });
    return b;
}

GroupPart readGroup(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"alpha"});
    GroupPart g;
    member(j, "alpha", path, [&](const json& v, const std::string& p) {
        g.alpha = number(v, p);
        // Can be tested right here, as no other member takes part; the default of 1 is within the
        // range.
        if (g.alpha < 0 || g.alpha > 1) fail(p, "outside 0..1");
    });
    return g;
}

PanelPart readPanel(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"back", "modal", "dim"});
    PanelPart panel;
    member(j, "back", path, [&](const json& v, const std::string& p) {
        const std::string back = string(v, p);
        if (back == "close") {
            panel.back = PanelPart::Back::Close;
        } else if (back == "ignore") {
            panel.back = PanelPart::Back::Ignore;
        } else if (back == "quit") {
            // Anything other than the three fixed words must look like an operation, with a dot
            // that is neither first nor last: "Manager.op" passes, while "op", ".op" and "op."
            // fail. The search for the dot has to come first, because front() and back() must not
            // be called on an empty string.
            panel.back = PanelPart::Back::Quit;
        } else if (back.find('.') != std::string::npos && back.front() != '.' &&
                   back.back() != '.') {
            panel.back = PanelPart::Back::Operation;
            panel.operation = back;
        } else {
            fail(p, "expected \"close\", \"ignore\", \"quit\" or an operation (\"Manager.op\")");
        }
    });
    member(j, "modal", path,
           [&](const json& v, const std::string& p) { panel.modal = boolean(v, p); });
    member(j, "dim", path, [&](const json& v, const std::string& p) { panel.dim = boolean(v, p); });
    return panel;
}

}  // namespace

// objectsBefore is what has already been spent of the kMaxObjects budget, so that several readers
// can share one limit by passing the count along.
ObjectReader::ObjectReader(std::string file, TemplateLibrary& templates, std::size_t objectsBefore)
    : file_(std::move(file)), templates_(templates), objectsRead_(objectsBefore) {}

Result<nlohmann::json> ObjectReader::parse(const std::string& file, const std::string& text) {
    // Looks at the raw text before the parser does, so text reported as too deep is never parsed.
    if (auto deep = jsondepth::tooDeep(text)) {
        return Result<json>::failure(file + ": not valid JSON: " + *deep);
    }
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        return Result<json>::failure(file + ": not valid JSON: " + e.what());
    }
}

Result<nlohmann::json> ObjectReader::load(const AssetStore& assets, const std::string& file) {
    // The size limit is passed to the store with the request. A failed read returns the store's
    // message as it stands, without adding the file name as parse() does.
    auto text = assets.read(file, kMaxFileBytes);
    if (!text) return Result<json>::failure(text.error().message);
    return parse(file, text.value());
}

Result<std::unique_ptr<GameObject>> ObjectReader::read(const json& root,
                                                       const std::string& rootPath) {
    // Counted before an object is made, so that a file of millions is refused at the first one
    // over the budget rather than after it was built.
    std::size_t read = objectsRead_;
    // Spends part of the budget, or fails at the path given. The limit is tested by subtraction so
    // that a huge count cannot overflow a sum, and the first half of the test keeps that
    // subtraction from wrapping below zero when the reader started above the limit. Reaching
    // kMaxObjects exactly is allowed.
    auto take = [&](std::size_t objects, const std::string& path) {
        if (read > kMaxObjects || objects > kMaxObjects - read) {
            fail(path, "more than " + std::to_string(kMaxObjects) + " objects");
        }
        read += objects;
    };
    // Depth guard: a hand-edited file nested absurdly deep must not exhaust the stack.
    constexpr int kMaxDepth = 64;
    // A std::function rather than a plain lambda, because it calls itself for the children and
    // needs a name it can refer to. It captures by reference and is used only while read() runs.
    std::function<std::unique_ptr<GameObject>(const json&, const std::string&, int)> build =
        [&](const json& j, const std::string& path, int depth) -> std::unique_ptr<GameObject> {
        // The root is at depth 0, so objects down to depth 64 are built and a child at depth 65 is
        // refused.
        if (depth > kMaxDepth) fail(path, "objects nested too deep");
        requireObject(j, path);
        allowOnly(j, path,
                  {"name",   "active", "pos",    "scale",        "rect",      "text",    "image",
                   "slider", "input",  "scroll", "layout",       "particles", "button",  "pointer",
                   "body",   "group",  "panel",  "physicsSpace", "template",  "children"});
        // The name is read first because both ways of making the object below need it. It is
        // required beside a "template" too.
        auto nameIt = j.find("name");
        if (nameIt == j.end()) fail(path, "missing member \"name\"");
        std::string name = string(*nameIt, path + ".name");
        if (name.empty() || name.find('/') != std::string::npos) {
            fail(path + ".name", "a name must be non-empty and hold no \"/\"");
        }

        std::unique_ptr<GameObject> object;
        // The object starts as a copy of a template, and the members below are applied on top;
        // what the file leaves out stays as the template has it. This holds for whole parts, not
        // for their fields: {"rect": {"w": 50}} passes a height of 100, RectPart's default,
        // whatever the template's height is.
        if (auto t = j.find("template"); t != j.end()) {
            std::string templateName = string(*t, path + ".template");
            auto proto = templates_.prototype(templateName);
            if (!proto) fail(path + ".template", proto.error().message);
            // The prototype is counted so that the budget is checked before the copy is made. The
            // copy's whole tree counts, and children listed in the file come on top: a template of
            // 5 objects with 2 plain children takes 5 + 1 + 1 = 7.
            take(countObjects(*proto.value()), path);
            auto copy = templates_.instantiate(templateName);
            if (!copy) fail(path + ".template", copy.error().message);
            object = std::move(copy).value();
            // The copy takes the name given in the file, which tells several copies of one
            // template apart.
            object->setName(name);
        } else {
            take(1, path);
            object = std::make_unique<GameObject>(name);
        }

        member(j, "active", path,
               [&](const json& v, const std::string& p) { object->setActive(boolean(v, p)); });
        member(j, "pos", path,
               [&](const json& v, const std::string& p) { object->setLocalPosition(pair(v, p)); });
        member(j, "scale", path,
               [&](const json& v, const std::string& p) { object->setLocalScale(pair(v, p)); });
        member(j, "rect", path,
               [&](const json& v, const std::string& p) { object->addRect(readRect(v, p)); });
        member(j, "text", path,
               [&](const json& v, const std::string& p) { object->addText(readText(v, p)); });
        member(j, "image", path,
               [&](const json& v, const std::string& p) { object->addImage(readImage(v, p)); });
        member(j, "slider", path,
               [&](const json& v, const std::string& p) { object->addSlider(readSlider(v, p)); });
        member(j, "input", path, [&](const json& v, const std::string& p) {
            object->addInputField(readInput(v, p));
        });
        member(j, "scroll", path, [&](const json& v, const std::string& p) {
            object->addScrollView(readScroll(v, p));
        });
        member(j, "particles", path, [&](const json& v, const std::string& p) {
            object->addParticles(readParticles(v, p));
        });
        member(j, "button", path,
               [&](const json& v, const std::string& p) { object->addButton(readButton(v, p)); });
        member(j, "pointer", path, [&](const json& v, const std::string& p) {
            // False adds no receiver, the same as leaving the member out; it does not remove one.
            if (boolean(v, p)) object->addPointerReceiver();
        });
        member(j, "body", path,
               [&](const json& v, const std::string& p) { object->addBody(readBody(v, p)); });
        member(j, "group", path,
               [&](const json& v, const std::string& p) { object->addGroup(readGroup(v, p)); });
        member(j, "panel", path,
               [&](const json& v, const std::string& p) { object->addPanel(readPanel(v, p)); });
        member(j, "physicsSpace", path, [&](const json& v, const std::string& p) {
            object->setPhysicsSpace(boolean(v, p));
        });
        member(j, "children", path, [&](const json& v, const std::string& p) {
            if (!v.is_array()) fail(p, "expected a list of objects");
            for (std::size_t i = 0; i < v.size(); ++i) {
                // A child is finished, with its own children and layout, before it is attached
                // here, in the order of the file. If it fails, the exception passes through this
                // call and the unique_ptrs free what was built so far.
                object->addChild(build(v[i], p + "[" + std::to_string(i) + "]", depth + 1));
            }
        });
        // The layout comes last so that it places the children read above.
        member(j, "layout", path,
               [&](const json& v, const std::string& p) { object->addLayout(readLayout(v, p)); });
        return object;
    };
    try {
        auto built = build(root, rootPath, 0);
        // Stored only after the whole tree was built, so a refused read spends nothing of the
        // budget and the next one starts from the old count.
        objectsRead_ = read;
        return built;
    } catch (const ReadFailure& f) {
        // Gives messages such as "menu.json: root.rect.w: expected a number" for a file menu.json
        // read with the root path "root". Only ReadFailure is caught; other exceptions, such as
        // running out of memory, go on to the caller.
        return Result<std::unique_ptr<GameObject>>::failure(file_ + ": " + f.path + ": " +
                                                            f.message);
    }
}

}  // namespace lettrail
