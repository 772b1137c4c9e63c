/*
 * Turns template names into object trees read from JSON, keeping each tree after its first
 * successful read. A request tries the kept trees, then the name check, then the file; the reader
 * gets the library itself, so nested templates can come back here mid-read. A failed read is not
 * kept, so the next request tries the file again.
 */
#include "platform/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/AssetStore.h"
#include "platform/ObjectReader.h"

namespace lettrail {

TemplateLibrary::TemplateLibrary(const AssetStore& assets) : assets_(assets) {}
TemplateLibrary::~TemplateLibrary() = default;

// A dot is not among the accepted characters, so ".." and file extensions fail here.
bool TemplateLibrary::isValidName(std::string_view name) {
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '/';
        if (!ok) return false;
    }
    return AssetStore::isSafeRelativePath(name);
}

bool TemplateLibrary::isLoaded(std::string_view name) const {
    return prototypes_.find(name) != prototypes_.end();
}

void TemplateLibrary::clear() {
    prototypes_.clear();
}

Result<const GameObject*> TemplateLibrary::prototype(std::string_view name) {
    using R = Result<const GameObject*>;
    if (auto it = prototypes_.find(name); it != prototypes_.end()) return it->second.get();
    if (!isValidName(name)) return R::failure("not a template name: \"" + std::string(name) + "\"");
    const std::string file = "templates/" + std::string(name) + ".json";
    if (reading_.count(name)) return R::failure(file + ": uses itself through its templates");

    auto json = ObjectReader::load(assets_, file);
    if (!json) return R::failure(json.error().message);

    reading_.insert(std::string(name));
    ObjectReader reader(file, *this);
    auto object = reader.read(json.value(), "$");
    // Unmarked before the error check, or a failed read would be reported as a cycle next time.
    reading_.erase(reading_.find(name));
    if (!object) return R::failure(object.error().message);

    // The map owns the tree by pointer, so this address holds while others are added, until
    // clear().
    const GameObject* kept = object.value().get();
    prototypes_.emplace(std::string(name), std::move(object).value());
    return kept;
}

Result<std::unique_ptr<GameObject>> TemplateLibrary::instantiate(std::string_view name) {
    auto proto = prototype(name);
    if (!proto) return Result<std::unique_ptr<GameObject>>::failure(proto.error().message);
    return proto.value()->clone();
}

}  // namespace lettrail
