#pragma once
// ObjectReader: builds an object tree from the JSON of a scene or template file, checking every
// member. Either the whole tree is built or nothing is: an error names the file and the path of
// the faulty member ("scenes/Main.json: $.objects[2].rect.w: expected a number").
//
// An object is a JSON object with these members, all optional but "name":
//   name        string
//   active      bool (true)
//   pos, scale  [x, y] in UI units; scale defaults to [1, 1]
//   rect        {"w": number, "h": number}
//   text        {"value": string, "size": number, "minSize": number (0 < minSize <= size),
//                "color": colour, "align": "left"|"center"|"right", "bold": bool}
//   image       {"color": colour, "picture": string, "gradient": [top colour, bottom colour]}
//   slider      {"value", "min", "max": number}
//   input       {"text", "placeholder": string, "password": bool, "limit": integer}
//   scroll      {"content": string, "horizontal", "vertical": bool}
//   layout      {"kind": "row"|"column", "spacing", "paddingStart", "paddingEnd": number,
//                "spread": bool}
//   particles   {"effect": string}
//   button      {"operation": string, "interactable": bool}
//   pointer     true (receives pointer events)
//   body        {"type": "static"|"dynamic"|"kinematic", "collider": [w, h],
//                "freezeRotation": bool, "gravityScale": number}
//   group       {"alpha": number}
//   panel       {"back": "close"|"ignore"|"quit"|operation name, "modal": bool (true),
//                "dim": bool (true)}: a panel over a screen (PanelPart; Panels.h)
//   template    string: the object is a copy of that template; its own members then override
//               the template's name, active flag, position and scale, and its children are added
//               after the template's
//   children    list of objects
// A colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0..1. Unknown members are
// errors, so a misspelt member never passes unnoticed.
//
// Limits, so that no file can make the game run out of memory or stack: a scene or template
// file holds at most kMaxFileBytes and nests at most jsondepth::kMaxDepth deep (both refused
// before anything is built), and one reader builds at most its object budget, template copies
// counted with all their objects.

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/GameObject.h"
#include "platform/Result.h"

namespace lettrail {

class AssetStore;
class TemplateLibrary;

class ObjectReader {
public:
    /// The largest scene, scene part or template file, bytes (the game's largest is 66 KB).
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    /// The most objects one scene or template may be made of (the game's scenes have about a
    /// thousand).
    static constexpr std::size_t kMaxObjects = 50000;

    /// `file` is the asset name used in messages; `templates` resolves "template" members;
    /// `objectsBefore` objects of the same scene were built by other readers already.
    ObjectReader(std::string file, TemplateLibrary& templates, std::size_t objectsBefore = 0);

    /// Builds the object at `json`, whose place in the file is `path` ("objects[2]"). Fails,
    /// building nothing, when the scene would have more than kMaxObjects objects.
    Result<std::unique_ptr<GameObject>> read(const nlohmann::json& json, const std::string& path);
    /// Objects of the scene so far: objectsBefore and what this reader built, template copies
    /// with all their objects.
    std::size_t objectsRead() const { return objectsRead_; }

    /// Parses file text; the error names the file with the parser's line and column, or the
    /// place where it nests deeper than jsondepth::kMaxDepth.
    static Result<nlohmann::json> parse(const std::string& file, const std::string& text);
    /// Reads `file` from `assets` (at most kMaxFileBytes) and parses it.
    static Result<nlohmann::json> load(const AssetStore& assets, const std::string& file);

private:
    std::string file_;
    TemplateLibrary& templates_;
    std::size_t objectsRead_;
};

}  // namespace lettrail
