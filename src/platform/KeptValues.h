#pragma once
// KeptValues: what the game keeps from one scene to the next. Everything else of a scene dies
// with it; a value kept here lives as long as the engine, under a key of the game's choosing,
// and the next scene finds it there (a decoded level file, which a scene would otherwise read
// again at every level).
//
// A key holds one value of one type; keep() replaces what the key held. find() is empty when
// the key holds nothing or a value of another type. Main thread only.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lettrail {

class KeptValues {
public:
    template <class T>
    std::shared_ptr<const T> find(std::string_view key) const {
        const auto found = values_.find(key);
        if (found == values_.end()) return nullptr;
        const auto* value = std::any_cast<std::shared_ptr<const T>>(&found->second);
        return value ? *value : nullptr;
    }

    template <class T>
    void keep(std::string key, std::shared_ptr<const T> value) {
        values_.insert_or_assign(std::move(key), std::any(std::move(value)));
    }

private:
    std::map<std::string, std::any, std::less<>> values_;
};

}  // namespace lettrail
