#pragma once
// ServiceHost: where an outside service hangs the part of it that runs every frame (the
// attribution SDK's own update). Unlike a scene object it lives as long as the process, so a
// part hosted in the first scene keeps running after every scene change, and hosting it again
// under the same name replaces it rather than running it twice.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lettrail {

class ServiceHost {
public:
    /// Runs `perFrame` once a frame from the next frame on; a part of the same name is replaced.
    void host(const std::string& name, std::function<void()> perFrame) {
        parts_[name] = std::move(perFrame);
    }
    bool hosts(const std::string& name) const { return parts_.count(name) != 0; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, part] : parts_)
            out.push_back(name);
        return out;
    }
    /// Once a frame, from the engine.
    void frame() {
        for (auto& [name, part] : parts_)
            part();
    }

private:
    std::map<std::string, std::function<void()>> parts_;
};

}  // namespace lettrail
