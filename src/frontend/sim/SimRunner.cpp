/*
 * Turns lines of text into game input, simulated frames and JSON answers. runLine cuts off the
 * first word, looks it up in kCommands and hands that entry's function a Call, which holds the
 * engine, the output stream and the unread rest of the line. The function takes its arguments from
 * that rest and then, depending on the command, queues input and runs the frame that delivers it,
 * advances frames, changes a setting or prints an answer. After the command returns, links the
 * game opened and a request to quit are printed. The quit flag outlasts the line and keeps later
 * commands from running.
 */
#include "frontend/sim/SimRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>
#include "frontend/sim/SimAdCommand.h"
#include "platform/AppShell.h"
#include "platform/DateTime.h"
#include "platform/DeviceClock.h"
#include "platform/FontSet.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LabelSurvey.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/TextEntry.h"
#include "platform/Utf8.h"

namespace lettrail {

using nlohmann::json;

namespace {

// Only converts the seconds of "wait" into a number of frames; it does not set the step the engine
// advances by, so the two have to agree.
constexpr double kFramesPerSecond = 60.0;
// A script asking for more than a simulated day is almost surely a typo.
constexpr long long kMaxFrames = 60LL * 60 * 60 * 24;

// Also drops a trailing '\r', which trimLeading and nextWord leave alone. The result is a view
// into the caller's text, not a copy.
std::string_view trimBlank(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Leaves the end untouched, because trailing blanks can belong to a text or a preference value.
std::string_view trimLeading(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// Splits off the first blank-separated word; `rest` keeps everything after one separator.
std::string_view nextWord(std::string_view& rest) {
    rest = trimLeading(rest);
    std::size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    // Only one separator is dropped, so further blanks stay part of a free-text argument: with
    // "A/B  hi" the word is "A/B" and the rest is " hi". When no blank follows the word, the rest
    // becomes empty, which is how callers notice the end of the line.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return word;
}

json pairJson(Vec2 v) {
    return json::array({v.x, v.y});
}

json partsOf(const GameObject& o) {
    json parts = json::array();
    if (o.rect()) parts.push_back("rect");
    if (o.text()) parts.push_back("text");
    if (o.image()) parts.push_back("image");
    if (o.slider()) parts.push_back("slider");
    if (o.inputField()) parts.push_back("input");
    if (o.scrollView()) parts.push_back("scroll");
    if (o.layout()) parts.push_back("layout");
    if (o.particles()) parts.push_back("particles");
    if (o.button()) parts.push_back("button");
    if (o.pointerReceiver()) parts.push_back("pointer");
    if (o.body()) parts.push_back("body");
    if (o.group()) parts.push_back("group");
    return parts;
}

// Walks depth first and nests each child's node in its parent's. "active" is the object's own
// flag, so a node can read true below an inactive parent.
json treeOf(const GameObject& o) {
    json node = {{"name", o.name()}, {"active", o.activeSelf()}, {"parts", partsOf(o)}};
    // A leaf gets no "children" key at all, rather than an empty array.
    if (o.childCount() > 0) {
        json children = json::array();
        for (std::size_t i = 0; i < o.childCount(); ++i)
            children.push_back(treeOf(*o.child(i)));
        node["children"] = std::move(children);
    }
    return node;
}

// Searches in pre-order: an object is tested before its children, and children in index order, so
// the first match wins when several buttons share an operation. Inactive or non-interactable
// buttons are passed over, but the search still goes on into their children.
GameObject* findButton(GameObject& o, std::string_view operation) {
    if (o.activeInHierarchy() && o.button() && o.button()->interactable &&
        o.button()->operation == operation) {
        return &o;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (GameObject* found = findButton(*o.child(i), operation)) return found;
    }
    return nullptr;
}

// One command line being run: the game, where its answer is printed, the text after the
// command's name, and the command's usage that a faulty argument is reported with.
struct Call {
    Engine& engine;
    std::ostream& out;
    std::string_view usage;  // empty for a shorthand that help does not list
    std::string_view rest;   // after the name and one separator, blanks kept

    // Consumes the word from `rest`, so the order of calls matters: a command takes its words
    // first and then asks noMore() whether anything is left over.
    std::string_view word() { return nextWord(rest); }
    std::string_view remainder() const { return trimBlank(rest); }
    bool noMore() const { return remainder().empty(); }
    Status bad(const std::string& why) const {
        if (usage.empty()) return Status::failure(why);
        return Status::failure(why + " (usage: " + std::string(usage) + ")");
    }
    void print(const json& j) const {
        // Indent -1 keeps the object on one line, and the replace handler swaps invalid UTF-8 for
        // U+FFFD where the default handler would throw. The flush below lets a reader on a pipe
        // see each answer as soon as it is printed.
        out << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out.flush();
    }
    // Returns a Status only so that commands can end with it directly; it does not fail, and zero
    // frames is a valid request.
    Status runFrames(long long frames) const {
        for (long long i = 0; i < frames; ++i)
            engine.frame();
        return success();
    }
    // One input event, then the frame that delivers it.
    Status deliver(Input::Event event) const {
        engine.input().queue(std::move(event));
        return runFrames(1);
    }
    // Events carry the object's handle rather than its address, so no raw pointer waits in the
    // input queue while the frame runs.
    Status pointer(bool down, GameObject& o) const {
        if (down) return deliver(Input::PointerPressed{o.handle()});
        return deliver(Input::PointerEntered{o.handle()});
    }
    Result<GameObject*> objectAt(std::string_view path) const {
        Scene* scene = engine.scenes().activeScene();
        if (!scene) return Result<GameObject*>::failure("no scene is loaded");
        GameObject* o = scene->find(path);
        if (!o) return Result<GameObject*>::failure("no object at \"" + std::string(path) + "\"");
        return o;
    }
    // The object at `path`, or the scene's root when `path` is empty (a whole-scene command).
    Result<GameObject*> objectOrRoot(std::string_view path) const {
        if (!path.empty()) return objectAt(path);
        Scene* scene = engine.scenes().activeScene();
        if (!scene) return Result<GameObject*>::failure("no scene is loaded");
        return &scene->root();
    }
    // A box by its name on the board ("20"), or any object by its path.
    Result<GameObject*> boxOrObject(std::string_view nameOrPath) const {
        // A slash marks a path, so a box name can't contain one. A plain name is looked up below
        // the path the "board" query reports: "20" with a board at "Game/Board" becomes
        // "Game/Board/20".
        if (nameOrPath.find('/') != std::string_view::npos) return objectAt(nameOrPath);
        auto answer = engine.query("board");
        if (!answer || !(*answer).contains("path") || !(*answer)["path"].is_string()) {
            // With no board to ask, the name is tried as an ordinary path, so the short forms also
            // work in scenes that have none.
            return objectAt(nameOrPath);
        }
        const std::string area = (*answer)["path"].get<std::string>();
        auto box = objectAt(area + "/" + std::string(nameOrPath));
        if (!box) {
            // Replaces objectAt's message, which would show the joined path instead of the name
            // the script wrote.
            return Result<GameObject*>::failure("no box named \"" + std::string(nameOrPath) + "\"");
        }
        return box;
    }
    // Prints {"<name>": answer of the game's question <name>, or null}.
    Status printQuery(const char* name) const {
        if (!noMore()) return bad("takes no argument");
        auto answer = engine.query(name);
        // A list holding one pair that starts with a string becomes an object in nlohmann::json,
        // so this prints {"level": ...} and not a nested array.
        print(json{{name, answer ? *answer : json(nullptr)}});
        return success();
    }
};

Status sceneCommand(Call& c) {
    std::string name(c.word());
    if (name.empty() || !c.noMore()) return c.bad("expected one scene name");
    Status loaded = c.engine.scenes().loadScene(name);
    if (!loaded) return Status::failure(loaded.error().message);
    return success();
}

// Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s is 0.6 of a frame and gives 1,
// and 0.008 s is 0.48 of a frame and gives none.
Status waitCommand(Call& c) {
    std::string arg(c.word());
    if (arg.empty() || !c.noMore()) return c.bad("expected one number");
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older value would
    // make a good number look faulty.
    errno = 0;
    double seconds = std::strtod(arg.c_str(), &end);
    // Each test catches something the others miss: `*end` finds trailing text such as "2s", as
    // well as words that are no number, and isfinite stops "nan", for which both comparisons would
    // be false and llround would have no defined result.
    if (*end != '\0' || errno != 0 || !std::isfinite(seconds) || seconds < 0 ||
        seconds * kFramesPerSecond > static_cast<double>(kMaxFrames)) {
        return c.bad("not a number of seconds: \"" + arg + "\"");
    }
    return c.runFrames(std::llround(seconds * kFramesPerSecond));
}

Status framesCommand(Call& c) {
    std::string arg(c.word());
    if (arg.empty() || !c.noMore()) return c.bad("expected one number");
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so a leading zero does not switch to octal: "010" is ten frames.
    long long frames = std::strtoll(arg.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || frames < 0 || frames > kMaxFrames) {
        return c.bad("not a number of frames: \"" + arg + "\"");
    }
    return c.runFrames(frames);
}

Status clickCommand(Call& c) {
    // Takes the whole remainder rather than one word, so object names in the path may contain
    // blanks.
    std::string_view path = c.remainder();
    if (path.empty()) return c.bad("expected a path");
    auto o = c.objectAt(path);
    if (!o) return Status::failure(o.error().message);
    GameObject* target = o.value();
    // These three checks run before anything is queued, so a button that can't be pressed is
    // reported with its reason and no frame passes.
    if (!target->button()) return Status::failure("\"" + std::string(path) + "\" is not a button");
    if (!target->activeInHierarchy()) {
        return Status::failure("button \"" + std::string(path) + "\" is not active");
    }
    if (!target->button()->interactable) {
        return Status::failure("button \"" + std::string(path) + "\" is not interactable");
    }
    return c.deliver(Input::Click{target->handle()});
}

Status pressCommand(Call& c) {
    std::string operation(c.word());
    if (operation.empty() || !c.noMore()) return c.bad("expected one operation name");
    Scene* scene = c.engine.scenes().activeScene();
    if (!scene) return Status::failure("no scene is loaded");
    // Searches from the scene's root, so a script can press a button without knowing where it sits
    // in the tree.
    GameObject* button = findButton(scene->root(), operation);
    if (!button) return Status::failure("no active button is bound to \"" + operation + "\"");
    return c.deliver(Input::Click{button->handle()});
}

Status keyCommand(Call& c) {
    std::string key(c.word());
    if (!c.noMore()) return c.bad("expected one key");
    if (key == "back") return c.deliver(Input::BackKey{});
    if (key == "enter") return c.deliver(Input::EditKey{TextEntry::Key::Enter});
    if (key == "backspace") return c.deliver(Input::EditKey{TextEntry::Key::Backspace});
    // A missing key ends up here too, since an empty word matches none of the names above.
    return c.bad("expected back, enter or backspace");
}

Status typeCommand(Call& c) {
    // The path is a single word here, unlike in "click", because the text begins right after the
    // one blank that follows it.
    std::string path(c.word());
    if (path.empty()) return c.bad("expected a path and the text");
    auto o = c.objectAt(path);
    if (!o) return Status::failure(o.error().message);
    if (!o.value()->inputField()) {
        return Status::failure("\"" + path + "\" is not an input field");
    }
    if (!o.value()->activeInHierarchy()) {
        return Status::failure("input field \"" + path + "\" is not active");
    }
    if (!utf8::isValid(c.rest)) return c.bad("the text is not UTF-8");
    // The focus event is queued without a frame of its own; deliver() then adds the text and runs
    // one frame for both. The focus has to come first, since the text goes to the field being
    // typed into.
    c.engine.input().queue(Input::FocusField{o.value()->handle()});
    return c.deliver(Input::TextTyped{std::string(c.rest)});
}

Status pointerCommand(Call& c) {
    std::string action(c.word());
    if (action == "up") {
        if (!c.noMore()) return c.bad("\"pointer up\" takes no path");
        return c.deliver(Input::PointerReleased{});
    }
    // Rejects other actions before a path is read, so the last line can treat whatever is not
    // "down" as "enter".
    if (action != "down" && action != "enter") return c.bad("expected down, enter or up");
    std::string_view path = c.remainder();
    if (path.empty()) return c.bad("expected a path");
    auto o = c.objectAt(path);
    if (!o) return Status::failure(o.error().message);
    return c.pointer(action == "down", *o.value());
}

// Shared by the short forms "down" and "enter". The target has to be one word, where "pointer"
// accepts a path with blanks.
Status boxPointer(Call& c, bool down) {
    std::string name(c.word());
    if (name.empty() || !c.noMore()) return c.bad("expected one box name or path");
    auto o = c.boxOrObject(name);
    if (!o) return Status::failure(o.error().message);
    return c.pointer(down, *o.value());
}

Status downCommand(Call& c) {
    return boxPointer(c, true);
}

Status enterCommand(Call& c) {
    return boxPointer(c, false);
}

Status upCommand(Call& c) {
    if (!c.noMore()) return c.bad("takes no argument");
    return c.deliver(Input::PointerReleased{});
}

Status traceCommand(Call& c) {
    std::vector<ObjectHandle> targets;
    // An empty word means the line is used up. Every target is resolved before the first event, so
    // a misspelt name fails the command before the finger goes down.
    for (std::string path(c.word()); !path.empty(); path = std::string(c.word())) {
        auto o = c.boxOrObject(path);
        if (!o) return Status::failure(o.error().message);
        targets.push_back(o.value()->handle());
    }
    if (targets.empty()) return c.bad("expected at least one path");
    // Each step costs one frame: three targets give a press, two enters and the release below,
    // four frames in all.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Status s = i == 0 ? c.deliver(Input::PointerPressed{targets[i]})
                          : c.deliver(Input::PointerEntered{targets[i]});
        if (!s) return s;
    }
    return c.deliver(Input::PointerReleased{});
}

Status getCommand(Call& c) {
    std::string_view path = c.remainder();
    if (path.empty()) return c.bad("expected a path");
    auto found = c.objectAt(path);
    if (!found) return Status::failure(found.error().message);
    GameObject& o = *found.value();
    // "active" is the object's own flag and "shown" also takes its parents into account, so an
    // object in a hidden panel reads active but not shown. The part-specific fields below are
    // added only when the object has that part.
    json j = {
        {"path", std::string(path)}, {"active", o.activeSelf()}, {"shown", o.activeInHierarchy()}};
    if (o.text()) j["text"] = o.text()->text;
    if (o.image()) j["color"] = o.image()->color.toHex();
    j["scale"] = pairJson(o.localScale());
    j["pos"] = pairJson(o.worldPosition());
    if (o.rect()) j["size"] = pairJson(o.worldSize());
    if (o.slider()) j["value"] = o.slider()->value;
    if (o.inputField()) j["input"] = o.inputField()->text;
    if (o.button()) j["operation"] = o.button()->operation;
    if (o.isDestroyed()) j["destroyed"] = true;
    c.print(j);
    return success();
}

Status treeCommand(Call& c) {
    auto o = c.objectOrRoot(c.remainder());
    if (!o) return Status::failure(o.error().message);
    c.print(json{{"tree", treeOf(*o.value())}});
    return success();
}

// What the window would draw of each shown label: the size it chose, its lines, and whether
// everything fits its box.
// Hundredths of a unit are plenty, and keep the numbers readable.
double hundredths(float v) {
    // Widening to double before rounding matters for the output: 3.14159 becomes 314, then 3.14,
    // while a float result would print with the digits of its nearest float.
    return std::round(static_cast<double>(v) * 100) / 100;
}

json labelJson(const SurveyedLabel& l) {
    json lines = json::array();
    for (const LaidOutLine& line : l.laid.lines)
        lines.push_back(line.text);
    // Relies on every surveyed label having a text part. "size" is the font size set on that part,
    // while "shownSize" is the one the layout chose.
    const TextPart& t = *l.object->text();
    return {{"path", l.path},
            {"text", t.text},
            {"box", json::array({hundredths(l.box.x), hundredths(l.box.y)})},
            {"size", hundredths(t.fontSize)},
            {"minSize", hundredths(TextLayout::minSizeOf(t))},
            {"shownSize", hundredths(l.laid.size)},
            {"lines", std::move(lines)},
            {"extent", json::array({hundredths(l.laid.width()), hundredths(l.laid.height())})},
            {"fits", l.laid.fits()},
            {"seen", l.seen},
            {"clashes", l.clashes}};
}

Status labelsCommand(Call& c) {
    std::string_view path = c.remainder();
    auto found = c.objectOrRoot(path);
    if (!found) return Status::failure(found.error().message);
    GameObject* o = found.value();
    auto fonts = FontSet::open();
    if (!fonts) return Status::failure(fonts.error().message);
    json list = json::array();
    for (const SurveyedLabel& l : LabelSurvey::of(*o, *fonts.value(), false, std::string(path),
                                                  LabelSurvey::drawnOver(c.engine)))
        list.push_back(labelJson(l));
    c.print(json{{"labels", std::move(list)}});
    return success();
}

Status prefsCommand(Call& c) {
    if (!c.noMore()) return c.bad("takes no argument");
    // Starts as an object so that an empty store prints {} and not null.
    json j = json::object();
    for (const auto& [key, value] : c.engine.prefs().all()) {
        // The store's values are taken to be either a 32-bit integer or a string; with any third
        // type in the variant, std::get below would throw.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    c.print(j);
    return success();
}

Status prefCommand(Call& c) {
    // Kind and key are both read before the kind is examined, so a missing key is reported ahead
    // of an unknown kind.
    std::string kind(c.word());
    std::string key(c.word());
    if (key.empty()) return c.bad("expected a key");
    if (kind == "int") {
        std::string value(c.word());
        if (value.empty() || !c.noMore()) return c.bad("expected one integer value");
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(value.c_str(), &end, 10);
        // strtoll works in a wider type, so values past 32 bits have to be refused here before the
        // cast: 2147483647 is accepted, 2147483648 is not.
        if (*end != '\0' || errno != 0 || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            return c.bad("not a 32-bit integer: \"" + value + "\"");
        }
        c.engine.prefs().setInt(key, static_cast<std::int32_t>(v));
        return success();
    }
    if (kind == "str") {
        // The value is the rest of the line after one separating blank, blanks included.
        if (!utf8::isValid(c.rest)) return c.bad("the value is not UTF-8");
        // Passes the raw rest, not remainder(), to keep its blanks; with nothing after the key,
        // the stored value is an empty string.
        c.engine.prefs().setString(key, c.rest);
        return success();
    }
    if (kind == "del") {
        if (!c.noMore()) return c.bad("expected only a key");
        c.engine.prefs().deleteKey(key);
        return success();
    }
    return c.bad("expected int, str or del");
}

Status logCommand(Call& c) {
    if (!c.noMore()) return c.bad("takes no argument");
    // Takes the lines out as it prints them, so a second "log" shows only what was written in
    // between.
    c.print(json{{"log", c.engine.log().takeNew()}});
    return success();
}

Status nowCommand(Call& c) {
    std::string arg(c.word());
    if (arg.empty() || !c.noMore()) return c.bad("expected one date-time");
    auto when = DateTime::parseIso(arg);
    if (!when) return c.bad("not a date-time: \"" + arg + "\"");
    // Only the simulated clock can be set. The pointer form of dynamic_cast gives null for any
    // other clock, which becomes an ordinary failure instead of an exception.
    auto* clock = dynamic_cast<SimulatedDeviceClock*>(&c.engine.deviceClock());
    if (!clock) return Status::failure("the device clock is the real one and cannot be set");
    clock->set(*when);
    return success();
}

Status stateCommand(Call& c) {
    if (!c.noMore()) return c.bad("takes no argument");
    c.print(c.engine.state());
    return success();
}

Status levelCommand(Call& c) {
    return c.printQuery("level");
}

Status mapCommand(Call& c) {
    return c.printQuery("map");
}

Status boardCommand(Call& c) {
    if (!c.noMore()) return c.bad("takes no argument");
    auto answer = c.engine.query("board");
    // Without a board the answer is an empty list, where "level" and "map" print null.
    json boxes = answer ? (*answer)["boxes"] : json::array();
    c.print(json{{"boxes", boxes}});
    return success();
}

Status adCommand(Call& c) {
    std::string action(c.word());
    std::string format(c.word());
    if (format.empty() || !c.noMore()) return c.bad("expected an action and a format");
    Status s = sim::adCommand(c.engine, action, format);
    // Adds the usage to whatever message sim::adCommand fails with, so that function need not
    // include it.
    return s ? s : c.bad(s.error().message);
}

// Declared ahead because the table below points to it, while its body has to come after the table
// it lists.
Status helpCommand(Call& c);

// A row of the command table. Adding a command takes a function and a row; names must be unique,
// because the lookup stops at the first match.
struct Command {
    const char* name;
    const char* usage;  // nullptr: a shorthand that help does not list
    const char* help;
    Status (*run)(Call&);
};

// Help lists the commands in this order.
constexpr Command kCommands[] = {
    {"scene", "scene NAME", "load a scene by name and run its start-up", sceneCommand},
    {"wait", "wait SECONDS", "advance the simulated clock in 1/60 s frames", waitCommand},
    {"frames", "frames N", "advance N frames of 1/60 s", framesCommand},
    {"click", "click PATH",
     "press the button at PATH (names from the scene root joined by \"/\"); "
     "delivered in one frame",
     clickCommand},
    {"press", "press OPERATION", "press the first active button bound to OPERATION; one frame",
     pressCommand},
    {"key", "key back | key enter | key backspace",
     "the back key, or Enter or Backspace in the field being typed into; one frame", keyCommand},
    {"type", "type PATH TEXT",
     "focus the input field at PATH and type TEXT (the rest of the line, blanks included) at "
     "its caret; one frame",
     typeCommand},
    {"pointer", "pointer down PATH | pointer enter PATH | pointer up",
     "a finger pressed on, moved onto, or lifted from the object at PATH; one frame each",
     pointerCommand},
    {"trace", "trace PATH PATH...",
     "press the first object, move through the others in order, "
     "lift the finger: one frame a step",
     traceCommand},
    {"get", "get PATH",
     "print the object's state: path, active, shown, text, color, scale, pos, "
     "size (the fields it has)",
     getCommand},
    {"tree", "tree [PATH]", "print the object tree below PATH (name, active, parts)", treeCommand},
    {"labels", "labels [PATH]",
     "print every shown label below PATH as the window lays it out: path, text, box (UI units),"
     " size, minSize, shownSize (the size chosen to fit), lines, extent [w, h], fits, seen (not"
     " wholly under a panel or the banner, nor scrolled out of view) and clashes (how a seen"
     " label is cut: outside the face of its key, under what is drawn over it, cut by its"
     " scroll view)",
     labelsCommand},
    {"prefs", "prefs", "print the preferences store (credentials never appear)", prefsCommand},
    {"pref", "pref int KEY VALUE | pref str KEY VALUE | pref del KEY",
     "write or delete a preference; a string VALUE is the rest of the line, blanks included",
     prefCommand},
    {"log", "log", "print the debug log lines written since the last log", logCommand},
    {"now", "now YYYY-MM-DDTHH:MM[:SS]", "set the device's local clock", nowCommand},
    {"state", "state",
     "print the game state (with the server's: dateOk, the four stored level-file versions, "
     "giftPanel, mainGiftDay, nextMainGiftTime, claimedGiftKey; the SDKs': social, "
     "attribution, remoteConfigService; and remoteConfig: fetchCompleted, fetchedOK, "
     "interstitial_level; with the ads': consent, sdkStarted, banner, lastInterstitial "
     "(steady seconds), rewardedTry, currentRequest, listeners, onScreen; privateAds)",
     stateCommand},
    {"level", "level", "print the current level's record with its grid and words, or null",
     levelCommand},
    {"map", "map", "print the map's parts with their step points and markers", mapCommand},
    {"board", "board",
     "print the board's boxes: name, letter, pos and size (UI units, y up), screen [x, y, w, h]"
     " (where it is drawn on the 1080 x 1920 canvas, from the top-left corner, y down), color",
     boardCommand},
    {"ad", sim::kAdUsage, sim::kAdHelp, adCommand},
    {"help", "help", "list every command", helpCommand},
    // Short forms of "pointer" that also take a box's name on the board.
    {"down", nullptr, nullptr, downCommand},
    {"enter", nullptr, nullptr, enterCommand},
    {"up", nullptr, nullptr, upCommand},
};

Status helpCommand(Call& c) {
    json list = json::array();
    for (const Command& command : kCommands) {
        // Checking `usage` skips the short forms and also keeps a null pointer out of the
        // std::string constructor.
        if (command.usage) list.push_back(std::string(command.usage) + " - " + command.help);
    }
    c.print(json{{"help", list}});
    return success();
}

// The match is exact and case-sensitive; null tells runLine that the command is unknown.
const Command* commandNamed(std::string_view name) {
    for (const Command& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

}  // namespace

// Keeps references only, so the engine and the stream must outlive the runner.
SimRunner::SimRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

std::string SimRunner::helpText() {
    std::string text;
    for (const Command& c : kCommands) {
        if (c.usage) text += std::string("  ") + c.usage + "\n      " + c.help + "\n";
    }
    return text;
}

Status SimRunner::runScript(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Counts every line, blank ones and comments included, so the number in a message matches
        // the script as an editor shows it.
        ++number;
        Status s = runLine(line, number);
        if (!s) return s;
        // Quitting is a normal end: the remaining lines are left unread and the script succeeds.
        if (quit_) break;
    }
    return success();
}

void SimRunner::reportRequests() {
    auto print = [this](const json& j) {
        out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out_.flush();
    };
    // Links are printed before the quit, so one opened by the same command is not lost when the
    // script ends.
    for (const std::string& url : engine_.shell().takeOpened())
        print(json{{"openUrl", url}});
    // Testing `quit_` as well prints the quit once, even if the shell goes on reporting the
    // request.
    if (engine_.shell().quitRequested() && !quit_) {
        quit_ = true;
        print(json{{"quit", "the app quit"}});
    }
}

Status SimRunner::runLine(std::string_view line, int lineNumber) {
    // Only the line end is cut: a string preference keeps its trailing blanks.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // `rest`, and the Call built from it, are views into the caller's line, so they hold only
    // while this call runs.
    std::string_view rest = trimLeading(line);
    // The empty test has to come first, because front() on an empty view is undefined.
    if (trimBlank(rest).empty() || rest.front() == '#') return success();
    const std::string_view name = nextWord(rest);
    const Command* command = commandNamed(name);
    if (!command) {
        return Status::failure("line " + std::to_string(lineNumber) + ": unknown command \"" +
                               std::string(name) + "\"");
    }
    // Comes after the lookup, so an unknown command is still reported once the game has quit,
    // while a known one does nothing.
    if (quit_) return success();
    // A short form has a null usage, and a string_view must not be built from a null pointer, so
    // it becomes an empty one, which bad() takes as "no usage to show".
    Call call{engine_, out_, command->usage ? command->usage : "", rest};
    Status s = command->run(call);
    // Runs before the status is looked at, so links and a quit caused by a failing command are
    // still printed.
    reportRequests();
    if (!s) {
        return Status::failure("line " + std::to_string(lineNumber) + ": " + s.error().message);
    }
    return s;
}

}  // namespace lettrail
