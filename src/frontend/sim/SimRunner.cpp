#include "frontend/sim/SimRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>

#include "platform/DateTime.h"
#include "platform/Utf8.h"

namespace lettrail {

using nlohmann::json;

namespace {

constexpr double kFramesPerSecond = 60.0;
// A script asking for more than a simulated day is almost surely a typo.
constexpr long long kMaxFrames = 60LL * 60 * 60 * 24;

struct Command {
    const char* name;
    const char* usage;
    const char* help;
};

constexpr Command kCommands[] = {
    {"scene", "scene NAME", "load a scene by name and run its start-up"},
    {"wait", "wait SECONDS", "advance the simulated clock in 1/60 s frames"},
    {"frames", "frames N", "advance N frames of 1/60 s"},
    {"click", "click PATH",
     "press the button at PATH (names from the scene root joined by \"/\"); "
     "delivered in one frame"},
    {"press", "press OPERATION", "press the first active button bound to OPERATION; one frame"},
    {"key", "key back", "the back key; one frame"},
    {"pointer", "pointer down PATH | pointer enter PATH | pointer up",
     "a finger pressed on, moved onto, or lifted from the object at PATH; one frame each"},
    {"trace", "trace PATH PATH...",
     "press the first object, move through the others in order, "
     "lift the finger: one frame a step"},
    {"get", "get PATH",
     "print the object's state: path, active, shown, text, color, scale, pos, "
     "size (the fields it has)"},
    {"tree", "tree [PATH]", "print the object tree below PATH (name, active, parts)"},
    {"prefs", "prefs", "print the preferences store (credentials never appear)"},
    {"pref", "pref int KEY VALUE | pref str KEY VALUE | pref del KEY",
     "write or delete a preference; a string VALUE is the rest of the line, blanks included"},
    {"log", "log", "print the debug log lines written since the last log"},
    {"now", "now YYYY-MM-DDTHH:MM[:SS]", "set the device's local clock"},
    {"state", "state", "print the game state"},
    {"level", "level", "print the current level's record with its grid and words, or null"},
    {"map", "map", "print the map's parts with their step points and markers"},
    {"board", "board",
     "print the board's boxes: name, letter, pos and size (UI units, y up), screen [x, y, w, h]"
     " (where it is drawn on the 1080 x 1920 canvas, from the top-left corner, y down), color"},
    {"help", "help", "list every command"},
};

std::string_view trimBlank(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first blank-separated word.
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

json treeOf(const GameObject& o) {
    json node = {{"name", o.name()}, {"active", o.activeSelf()}, {"parts", partsOf(o)}};
    if (o.childCount() > 0) {
        json children = json::array();
        for (std::size_t i = 0; i < o.childCount(); ++i)
            children.push_back(treeOf(*o.child(i)));
        node["children"] = std::move(children);
    }
    return node;
}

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

}  // namespace

SimRunner::SimRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

std::string SimRunner::helpText() {
    std::string text;
    for (const Command& c : kCommands) {
        text += std::string("  ") + c.usage + "\n      " + c.help + "\n";
    }
    return text;
}

Result<GameObject*> SimRunner::boxOrObject(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return objectAt(nameOrPath);
    auto answer = engine_.query("board");
    if (!answer || !(*answer).contains("path") || !(*answer)["path"].is_string()) {
        return objectAt(nameOrPath);
    }
    const std::string area = (*answer)["path"].get<std::string>();
    auto box = objectAt(area + "/" + std::string(nameOrPath));
    if (!box)
        return Result<GameObject*>::failure("no box named \"" + std::string(nameOrPath) + "\"");
    return box;
}

void SimRunner::print(const json& j) {
    out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out_.flush();
}

Status SimRunner::runScript(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        Status s = runLine(line, number);
        if (!s) return s;
    }
    return success();
}

Status SimRunner::runLine(std::string_view line, int lineNumber) {
    // Only the line end is cut: a string preference keeps its trailing blanks.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    std::string_view rest = trimLeading(line);
    if (trimBlank(rest).empty() || rest.front() == '#') return success();
    std::string command(nextWord(rest));
    Status s = dispatch(command, rest);
    if (!s) {
        return Status::failure("line " + std::to_string(lineNumber) + ": " + s.error().message);
    }
    return s;
}

Status SimRunner::runFrames(long long frames) {
    for (long long i = 0; i < frames; ++i)
        engine_.frame();
    return success();
}

Result<GameObject*> SimRunner::objectAt(std::string_view path) {
    Scene* scene = engine_.scenes().activeScene();
    if (!scene) return Result<GameObject*>::failure("no scene is loaded");
    GameObject* o = scene->find(path);
    if (!o) return Result<GameObject*>::failure("no object at \"" + std::string(path) + "\"");
    return o;
}

Status SimRunner::dispatch(const std::string& command, std::string_view rest) {
    auto bad = [&](const std::string& why) {
        for (const Command& c : kCommands) {
            if (command == c.name) return Status::failure(why + " (usage: " + c.usage + ")");
        }
        return Status::failure(why);
    };
    auto noMore = [&]() { return trimBlank(rest).empty(); };

    if (command == "scene") {
        std::string name(nextWord(rest));
        if (name.empty() || !noMore()) return bad("expected one scene name");
        Status loaded = engine_.scenes().loadScene(name);
        if (!loaded) return Status::failure(loaded.error().message);
        return success();
    }
    if (command == "wait" || command == "frames") {
        std::string arg(nextWord(rest));
        if (arg.empty() || !noMore()) return bad("expected one number");
        char* end = nullptr;
        errno = 0;
        long long frames = 0;
        if (command == "wait") {
            double seconds = std::strtod(arg.c_str(), &end);
            if (*end != '\0' || errno != 0 || !std::isfinite(seconds) || seconds < 0 ||
                seconds * kFramesPerSecond > static_cast<double>(kMaxFrames)) {
                return bad("not a number of seconds: \"" + arg + "\"");
            }
            frames = std::llround(seconds * kFramesPerSecond);
        } else {
            frames = std::strtoll(arg.c_str(), &end, 10);
            if (*end != '\0' || errno != 0 || frames < 0 || frames > kMaxFrames) {
                return bad("not a number of frames: \"" + arg + "\"");
            }
        }
        return runFrames(frames);
    }
    if (command == "click") {
        std::string_view path = trimBlank(rest);
        if (path.empty()) return bad("expected a path");
        auto o = objectAt(path);
        if (!o) return Status::failure(o.error().message);
        GameObject* target = o.value();
        if (!target->button())
            return Status::failure("\"" + std::string(path) + "\" is not a button");
        if (!target->activeInHierarchy()) {
            return Status::failure("button \"" + std::string(path) + "\" is not active");
        }
        if (!target->button()->interactable) {
            return Status::failure("button \"" + std::string(path) + "\" is not interactable");
        }
        engine_.input().queue(Input::Click{target->handle()});
        return runFrames(1);
    }
    if (command == "press") {
        std::string operation(nextWord(rest));
        if (operation.empty() || !noMore()) return bad("expected one operation name");
        Scene* scene = engine_.scenes().activeScene();
        if (!scene) return Status::failure("no scene is loaded");
        GameObject* button = findButton(scene->root(), operation);
        if (!button) return Status::failure("no active button is bound to \"" + operation + "\"");
        engine_.input().queue(Input::Click{button->handle()});
        return runFrames(1);
    }
    if (command == "key") {
        std::string key(nextWord(rest));
        if (key != "back" || !noMore()) return bad("the only key is \"back\"");
        engine_.input().queue(Input::BackKey{});
        return runFrames(1);
    }
    if (command == "pointer") {
        std::string action(nextWord(rest));
        if (action == "up") {
            if (!noMore()) return bad("\"pointer up\" takes no path");
            engine_.input().queue(Input::PointerReleased{});
            return runFrames(1);
        }
        if (action != "down" && action != "enter") return bad("expected down, enter or up");
        std::string_view path = trimBlank(rest);
        if (path.empty()) return bad("expected a path");
        auto o = objectAt(path);
        if (!o) return Status::failure(o.error().message);
        if (action == "down") {
            engine_.input().queue(Input::PointerPressed{o.value()->handle()});
        } else {
            engine_.input().queue(Input::PointerEntered{o.value()->handle()});
        }
        return runFrames(1);
    }
    if (command == "down" || command == "enter") {
        std::string name(nextWord(rest));
        if (name.empty() || !noMore()) return bad("expected one box name or path");
        auto o = boxOrObject(name);
        if (!o) return Status::failure(o.error().message);
        if (command == "down") {
            engine_.input().queue(Input::PointerPressed{o.value()->handle()});
        } else {
            engine_.input().queue(Input::PointerEntered{o.value()->handle()});
        }
        return runFrames(1);
    }
    if (command == "up") {
        if (!noMore()) return bad("takes no argument");
        engine_.input().queue(Input::PointerReleased{});
        return runFrames(1);
    }
    if (command == "board") {
        if (!noMore()) return bad("takes no argument");
        auto answer = engine_.query("board");
        json boxes = answer ? (*answer)["boxes"] : json::array();
        print(json{{"boxes", boxes}});
        return success();
    }
    if (command == "trace") {
        std::vector<ObjectHandle> targets;
        for (std::string path(nextWord(rest)); !path.empty(); path = std::string(nextWord(rest))) {
            auto o = boxOrObject(path);
            if (!o) return Status::failure(o.error().message);
            targets.push_back(o.value()->handle());
        }
        if (targets.empty()) return bad("expected at least one path");
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (i == 0) {
                engine_.input().queue(Input::PointerPressed{targets[i]});
            } else {
                engine_.input().queue(Input::PointerEntered{targets[i]});
            }
            Status s = runFrames(1);
            if (!s) return s;
        }
        engine_.input().queue(Input::PointerReleased{});
        return runFrames(1);
    }
    if (command == "get") {
        std::string_view path = trimBlank(rest);
        if (path.empty()) return bad("expected a path");
        auto found = objectAt(path);
        if (!found) return Status::failure(found.error().message);
        GameObject& o = *found.value();
        json j = {{"path", std::string(path)},
                  {"active", o.activeSelf()},
                  {"shown", o.activeInHierarchy()}};
        if (o.text()) j["text"] = o.text()->text;
        if (o.image()) j["color"] = o.image()->color.toHex();
        j["scale"] = pairJson(o.localScale());
        j["pos"] = pairJson(o.worldPosition());
        if (o.rect()) j["size"] = pairJson(o.worldSize());
        if (o.slider()) j["value"] = o.slider()->value;
        if (o.inputField()) j["input"] = o.inputField()->text;
        if (o.button()) j["operation"] = o.button()->operation;
        if (o.isDestroyed()) j["destroyed"] = true;
        print(j);
        return success();
    }
    if (command == "tree") {
        std::string_view path = trimBlank(rest);
        Scene* scene = engine_.scenes().activeScene();
        if (!scene) return Status::failure("no scene is loaded");
        GameObject* o = &scene->root();
        if (!path.empty()) {
            auto found = objectAt(path);
            if (!found) return Status::failure(found.error().message);
            o = found.value();
        }
        print(json{{"tree", treeOf(*o)}});
        return success();
    }
    if (command == "prefs") {
        if (!noMore()) return bad("takes no argument");
        json j = json::object();
        for (const auto& [key, value] : engine_.prefs().all()) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                j[key] = *i;
            else
                j[key] = std::get<std::string>(value);
        }
        print(j);
        return success();
    }
    if (command == "pref") {
        std::string kind(nextWord(rest));
        std::string key(nextWord(rest));
        if (key.empty()) return bad("expected a key");
        if (kind == "int") {
            std::string value(nextWord(rest));
            if (value.empty() || !noMore()) return bad("expected one integer value");
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || errno != 0 || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return bad("not a 32-bit integer: \"" + value + "\"");
            }
            engine_.prefs().setInt(key, static_cast<std::int32_t>(v));
            return success();
        }
        if (kind == "str") {
            // The value is the rest of the line after one separating blank, blanks included.
            std::string_view value = rest;
            if (!utf8::isValid(value)) return bad("the value is not UTF-8");
            engine_.prefs().setString(key, value);
            return success();
        }
        if (kind == "del") {
            if (!noMore()) return bad("expected only a key");
            engine_.prefs().deleteKey(key);
            return success();
        }
        return bad("expected int, str or del");
    }
    if (command == "log") {
        if (!noMore()) return bad("takes no argument");
        print(json{{"log", engine_.log().takeNew()}});
        return success();
    }
    if (command == "now") {
        std::string arg(nextWord(rest));
        if (arg.empty() || !noMore()) return bad("expected one date-time");
        auto when = DateTime::parseIso(arg);
        if (!when) return bad("not a date-time: \"" + arg + "\"");
        auto* clock = dynamic_cast<SimulatedDeviceClock*>(&engine_.deviceClock());
        if (!clock) return Status::failure("the device clock is the real one and cannot be set");
        clock->set(*when);
        return success();
    }
    if (command == "state") {
        if (!noMore()) return bad("takes no argument");
        print(engine_.state());
        return success();
    }
    if (command == "level") {
        if (!noMore()) return bad("takes no argument");
        auto answer = engine_.query("level");
        print(json{{"level", answer ? *answer : json(nullptr)}});
        return success();
    }
    if (command == "map") {
        if (!noMore()) return bad("takes no argument");
        auto answer = engine_.query("map");
        print(json{{"map", answer ? *answer : json(nullptr)}});
        return success();
    }
    if (command == "help") {
        json list = json::array();
        for (const Command& c : kCommands)
            list.push_back(std::string(c.usage) + " - " + c.help);
        print(json{{"help", list}});
        return success();
    }
    return Status::failure("unknown command \"" + command + "\"");
}

}  // namespace lettrail
