/*
 * Turns scene files into a built Scene and swaps it in for the active one. The immediate and the
 * stepwise load both go through build(), which touches no member that holds a scene, and leave
 * their result in pending_; activate() then does the swap. inFrame_ decides when: outside a frame
 * the swap follows at once, between beginFrame() and endFrame() it waits for the latter. pending_
 * holds one scene, so a later load in the same frame replaces an earlier one. The stepwise load
 * needs two calls of update(): one to build, one to hand over.
 */
#include "platform/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/AssetStore.h"
#include "platform/Log.h"
#include "platform/ObjectReader.h"
#include "platform/TemplateLibrary.h"

namespace lettrail {

using nlohmann::json;

SceneManager::SceneManager(const AssetStore& assets, TemplateLibrary& templates, Log& log)
    : assets_(assets), templates_(templates), log_(log) {}

SceneManager::~SceneManager() = default;

// index_ is filled only when the whole file passed, so a failed read is tried again, and logged
// again, at the next lookup. After a success the file is not read again.
bool SceneManager::readIndex() {
    if (index_) return true;
    const std::string file = "scenes/index.json";
    auto parsed = ObjectReader::load(assets_, file);
    if (!parsed) {
        log_.write("SceneManager: " + parsed.error().message);
        return false;
    }
    if (!parsed.value().is_object()) {
        log_.write("SceneManager: " + file + ": expected an object of scene name -> number");
        return false;
    }
    std::map<std::string, int, std::less<>> index;
    for (auto it = parsed.value().begin(); it != parsed.value().end(); ++it) {
        if (!it->is_number_integer()) {
            log_.write("SceneManager: " + file + ": $." + it.key() + ": expected an integer");
            return false;
        }
        index[it.key()] = it->get<int>();
    }
    index_ = std::move(index);
    return true;
}

std::optional<int> SceneManager::sceneNumber(std::string_view name) {
    if (!readIndex()) return std::nullopt;
    auto it = index_->find(name);
    if (it == index_->end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> SceneManager::sceneName(int number) {
    if (!readIndex()) return std::nullopt;
    // The map is ordered by name, so when two names share a number the first in that order wins:
    // {"b": 2, "a": 2} gives "a" for 2.
    for (const auto& [name, n] : *index_) {
        if (n == number) return name;
    }
    return std::nullopt;
}

Result<std::unique_ptr<Scene>> SceneManager::build(const std::string& name) {
    using R = Result<std::unique_ptr<Scene>>;
    // The name becomes part of a file path. A slash is refused here on top of the template name
    // rules, while included parts below are held to those rules alone.
    bool plain =
        !name.empty() && name.find('/') == std::string::npos && TemplateLibrary::isValidName(name);
    if (!plain) return R::failure("not a scene name: \"" + name + "\"");
    const std::string file = "scenes/" + name + ".json";
    auto parsed = ObjectReader::load(assets_, file);
    if (!parsed) return R::failure(parsed.error().message);
    json doc = std::move(parsed).value();
    auto faulty = [&](const std::string& path, const std::string& message) {
        return R::failure(file + ": " + path + ": " + message);
    };
    if (!doc.is_object()) return faulty("$", "expected an object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "settings" && it.key() != "templates" && it.key() != "objects" &&
            it.key() != "include") {
            return faulty("$." + it.key(), "unknown member");
        }
    }
    struct ObjectSource {
        std::string file;
        std::string path;
        json object;
    };
    // Objects of the parts wait here with their own file and path: the root does not exist yet,
    // and a fault in one must be reported against the part's file, not the scene's.
    std::vector<ObjectSource> sharedObjects;
    // "include" names shared parts (scenes/<name>.json) that several scenes are made of, one
    // name or a list. Settings merge in order (later parts, then the scene's own, win); their
    // templates and objects come before the scene's own, in order.
    if (auto inc = doc.find("include"); inc != doc.end()) {
        // A single name is wrapped into a list so that one loop serves both forms; only the
        // reported path differs, $.include against $.include[0].
        json names = inc->is_array() ? *inc : json::array({*inc});
        json settingsOut = json::object();
        json templatesOut = json::array();
        for (std::size_t n = 0; n < names.size(); ++n) {
            const std::string at =
                inc->is_array() ? "$.include[" + std::to_string(n) + "]" : "$.include";
            if (!names[n].is_string() ||
                !TemplateLibrary::isValidName(names[n].get<std::string>())) {
                return faulty(at, "expected the name of a shared scene part");
            }
            const std::string partFile = "scenes/" + names[n].get<std::string>() + ".json";
            auto part = ObjectReader::load(assets_, partFile);
            if (!part) return faulty(at, part.error().message);
            json& shared = part.value();
            // Parts cannot include further parts, so loading stays one level deep and no cycle can
            // arise.
            if (!shared.is_object() || shared.contains("include")) {
                return faulty(at, partFile + ": expected an object without an include");
            }
            if (auto s = shared.find("settings"); s != shared.end()) {
                if (!s->is_object())
                    return faulty(at, partFile + ": $.settings: expected an object");
                // merge_patch goes into nested objects, replaces lists whole, and takes null as
                // removal: {"a": 1, "b": 2} patched with {"b": null} leaves {"a": 1}.
                settingsOut.merge_patch(*s);
            }
            if (auto t = shared.find("templates"); t != shared.end()) {
                if (!t->is_array()) return faulty(at, partFile + ": $.templates: expected a list");
                for (const auto& item : *t)
                    templatesOut.push_back(item);
            }
            if (auto objects = shared.find("objects"); objects != shared.end()) {
                if (!objects->is_array())
                    return faulty(at, partFile + ": $.objects: expected a list");
                for (std::size_t i = 0; i < objects->size(); ++i) {
                    sharedObjects.push_back({partFile, "$.objects[" + std::to_string(i) + "]",
                                             std::move((*objects)[i])});
                }
            }
        }
        if (auto s = doc.find("settings"); s != doc.end()) {
            if (!s->is_object()) return faulty("$.settings", "expected an object");
            settingsOut.merge_patch(*s);
        }
        if (auto t = doc.find("templates"); t != doc.end()) {
            if (!t->is_array()) return faulty("$.templates", "expected a list of template names");
            for (const auto& item : *t)
                templatesOut.push_back(item);
        }
        doc["settings"] = std::move(settingsOut);
        doc["templates"] = std::move(templatesOut);
        doc.erase("include");
    }

    json settings = json::object();
    if (auto it = doc.find("settings"); it != doc.end()) {
        if (!it->is_object()) return faulty("$.settings", "expected an object");
        settings = std::move(*it);
    }

    std::vector<std::string> templateNames;
    if (auto it = doc.find("templates"); it != doc.end()) {
        if (!it->is_array()) return faulty("$.templates", "expected a list of template names");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string at = "$.templates[" + std::to_string(i) + "]";
            if (!(*it)[i].is_string()) return faulty(at, "expected a string");
            std::string t = (*it)[i].get<std::string>();
            // Asked for before the first object is read, so a template that fails is reported at
            // its place in this list.
            auto proto = templates_.prototype(t);
            if (!proto) return faulty(at, proto.error().message);
            templateNames.push_back(std::move(t));
        }
    }

    auto root = std::make_unique<GameObject>(name);
    // One cap for the whole scene: its parts, its own objects and every template copy in them.
    std::size_t built = 0;
    for (const ObjectSource& source : sharedObjects) {
        ObjectReader reader(source.file, templates_, built);
        auto object = reader.read(source.object, source.path);
        if (!object) return R::failure(object.error().message);
        built = reader.objectsRead();
        root->addChild(std::move(object).value());
    }
    if (auto it = doc.find("objects"); it != doc.end()) {
        if (!it->is_array()) return faulty("$.objects", "expected a list of objects");
        ObjectReader reader(file, templates_, built);
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto object = reader.read((*it)[i], "$.objects[" + std::to_string(i) + "]");
            if (!object) return R::failure(object.error().message);
            root->addChild(std::move(object).value());
        }
    }
    // A scene absent from the index, or an unreadable index, gives -1 and does not fail the load.
    int number = sceneNumber(name).value_or(-1);
    return std::make_unique<Scene>(name, number, std::move(settings), std::move(root),
                                   std::move(templateNames));
}

Status SceneManager::loadScene(std::string_view name) {
    auto scene = build(std::string(name));
    if (!scene) {
        log_.write("SceneManager: cannot load scene: " + scene.error().message);
        return Status(scene.error());
    }
    pending_ = std::move(scene).value();
    if (!inFrame_) activate();
    return success();
}

std::shared_ptr<const AsyncSceneLoad> SceneManager::loadSceneAsync(int number) {
    // The earlier caller may still hold its shared record, so it is closed with an error;
    // otherwise code polling done would wait on a load that update() no longer advances.
    if (async_ && !async_->done) {
        async_->done = true;
        async_->error = "replaced by a later load";
    }
    async_ = std::make_shared<AsyncSceneLoad>();
    async_->number = number;
    asyncBuilt_.reset();
    return async_;
}

void SceneManager::update() {
    if (!async_ || async_->done) return;
    if (!asyncBuilt_) {
        // First step: look the number up and build the whole scene.
        auto name = sceneName(async_->number);
        if (!name) {
            async_->done = true;
            async_->error = "no scene has number " + std::to_string(async_->number);
            log_.write("SceneManager: cannot load scene: " + *async_->error);
            return;
        }
        async_->sceneName = *name;
        auto scene = build(*name);
        if (!scene) {
            async_->done = true;
            async_->error = scene.error().message;
            log_.write("SceneManager: cannot load scene: " + *async_->error);
            return;
        }
        asyncBuilt_ = std::move(scene).value();
        // Stays at 0.9 until activate() sets 1: with one update() a frame, building in frame 10
        // leads to the hand-over in frame 11 and the switch at that frame's end.
        async_->progress = 0.9f;
        return;
    }
    // Second step: hand it over; it starts at the end of this frame.
    pending_ = std::move(asyncBuilt_);
    if (!inFrame_) activate();
}

void SceneManager::clear() {
    // Waiting scenes go first and without a hook, as they were never started; the active one gets
    // its unloading hook while still whole.
    pending_.reset();
    asyncBuilt_.reset();
    if (active_ && hooks_.unloading) hooks_.unloading(*active_);
    active_.reset();
}

void SceneManager::endFrame() {
    if (active_) active_->collectDestroyed();
    // Cleared before activate(), which restores the flag to the state it found: entered with it
    // set, it would leave it set after the frame has ended.
    inFrame_ = false;
    if (pending_) activate();
}

void SceneManager::activate() {
    // A scene's start-up may itself load a scene; that one waits until this start-up returned.
    bool outer = !inFrame_;
    inFrame_ = true;
    // The started hook may fill pending_ again. The set flag keeps that load from nesting a second
    // activate(), and the loop picks it up once the hook returns.
    while (pending_) {
        std::unique_ptr<Scene> next = std::move(pending_);
        // Done before the old scene goes, so the loader that asked for it can still see it.
        if (async_ && !async_->done && async_->sceneName == next->name() && !asyncBuilt_) {
            // The asyncBuilt_ test tells the handed-over scene from one of the same name that
            // loadScene() switched to between the two steps; that one leaves the stepwise load
            // open.
            async_->progress = 1;
            async_->done = true;
        }
        if (active_ && hooks_.unloading) hooks_.unloading(*active_);
        // Reset on its own rather than by the assignment below, so that activeScene() is null, not
        // the new unstarted scene, while the old objects are destroyed.
        active_.reset();
        active_ = std::move(next);
        if (hooks_.started) hooks_.started(*active_);
    }
    if (outer) inFrame_ = false;
}

}  // namespace lettrail
