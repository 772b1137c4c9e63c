#pragma once
// Manager: the base of every game manager. A manager is a behaviour of the scene's manager
// object; it lives exactly as long as the scene and ends every routine and handler it started
// when it goes.
//
// Scene data for a manager lives in the scene file's settings under the manager's name:
//   "settings": { "GlobalManager": { "checkPointLevelCount": 3,
//                                    "refs": { "catText": "Canvas/Game/catText" } } }
// "refs" name the scene objects behind the manager's object fields, by path from the scene root.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Behaviour.h"
#include "platform/ObjectHandle.h"
#include "platform/RoutineHandle.h"

namespace lettrail {

class Engine;
class Routine;

class Manager : public Behaviour {
public:
    Manager(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    ~Manager() override;

    /// Runs once right after the manager was attached to its object (its creation).
    virtual void awake() {}
    /// Runs once when the scene starts, after every manager of the scene has been created.
    virtual void start() {}

    Engine& engine() const { return engine_; }
    const std::string& managerName() const { return name_; }

protected:
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void log(std::string_view line) const;

    /// This manager's block of the scene settings (an empty object when the scene has none).
    const nlohmann::json& settings() const;
    int intSetting(std::string_view key, int fallback) const;
    bool boolSetting(std::string_view key, bool fallback) const;
    std::vector<std::string> stringsSetting(std::string_view key) const;
    /// The scene object a "refs" entry names; an empty handle (and one log line) when the
    /// scene lacks it.
    ObjectHandle ref(std::string_view field) const { return refOf(name_, field); }
    /// A "refs" entry of another manager's block, for the few objects two managers share.
    ObjectHandle refOf(std::string_view manager, std::string_view field) const;

private:
    Engine& engine_;
    std::string name_;
};

}  // namespace lettrail
