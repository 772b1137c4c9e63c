#pragma once
// TemplateLibrary: the object templates of assets/templates/ ("islandarea/part" is
// templates/islandarea/part.json). A template is read and checked once, kept as a prototype
// tree, and every instance is a fresh copy of it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Result.h"

namespace lettrail {

class AssetStore;

class TemplateLibrary {
public:
    explicit TemplateLibrary(const AssetStore& assets);
    ~TemplateLibrary();

    /// The checked prototype of `name`, reading its file the first time. The error names the
    /// file and the faulty place in it.
    Result<const GameObject*> prototype(std::string_view name);
    /// A new, unattached copy of the template.
    Result<std::unique_ptr<GameObject>> instantiate(std::string_view name);
    /// True once `name` has been read successfully.
    bool isLoaded(std::string_view name) const;
    /// Forgets every prototype (a scene load reads them afresh, so edited files take effect).
    void clear();

    /// Template names are relative paths of letters, digits, "_", "-" and "/".
    static bool isValidName(std::string_view name);

private:
    const AssetStore& assets_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> prototypes_;
    std::set<std::string, std::less<>> reading_;  // templates being read, to refuse cycles
};

}  // namespace lettrail
