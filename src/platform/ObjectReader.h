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
//   text        {"value": string, "size": number, "color": colour, "align":
//   "left"|"center"|"right",
//                "bold": bool}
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
//   template    string: the object is a copy of that template; its own members then override
//               the template's name, active flag, position and scale, and its children are added
//               after the template's
//   children    list of objects
// A colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0..1. Unknown members are
// errors, so a misspelt member never passes unnoticed.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Result.h"

namespace lettrail {

class TemplateLibrary;

class ObjectReader {
public:
    /// `file` is the asset name used in messages; `templates` resolves "template" members.
    ObjectReader(std::string file, TemplateLibrary& templates);

    /// Builds the object at `json`, whose place in the file is `path` ("objects[2]").
    Result<std::unique_ptr<GameObject>> read(const nlohmann::json& json, const std::string& path);

    /// Parses file text; the error names the file with the parser's line and column.
    static Result<nlohmann::json> parse(const std::string& file, const std::string& text);

private:
    std::string file_;
    TemplateLibrary& templates_;
};

}  // namespace lettrail
