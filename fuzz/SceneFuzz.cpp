// Scene and template files: parsed, built into objects (templates they name come from the
// packaged assets), and read as a template file of its own.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/AssetStore.h"
#include "platform/GameObject.h"
#include "platform/ObjectReader.h"
#include "platform/TemplateLibrary.h"

using namespace lettrail;

namespace {

// One Assets, built on the first input, serves the whole run, and the process id in its folder
// name keeps parallel runs apart. Each input is read from memory first, then stored in that folder
// as templates/fuzz.json and instantiated by name.
struct Assets {
    std::filesystem::path overrides = std::filesystem::temp_directory_path() /
                                      ("lettrail-fuzz-scene-" + std::to_string(::getpid()));
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<TemplateLibrary> templates;
    Assets() {
        // The folder has to exist before the first input, since an ofstream creates a file but not
        // its directory.
        std::filesystem::create_directories(overrides / "templates");
        store = std::make_unique<AssetStore>(LETTRAIL_ASSET_DIR, overrides.string());
        templates = std::make_unique<TemplateLibrary>(*store);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Assets assets;
    const std::string text(fuzz::textOf(data, size));
    if (const Result<nlohmann::json> json = ObjectReader::parse("fuzz.json", text)) {
        ObjectReader reader("fuzz.json", *assets.templates);
        (void)reader.read(json.value(), "root");
    }
    {
        // The block closes the stream, so the bytes are on file before instantiate() asks for
        // them.
        std::ofstream out(assets.overrides / "templates" / "fuzz.json",
                          std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Every input reuses the name "fuzz", so the library is cleared before the new file is asked
    // for.
    assets.templates->clear();
    if (Result<std::unique_ptr<GameObject>> copy = assets.templates->instantiate("fuzz")) {
        fuzz::check(copy.value() != nullptr, "a template instantiates as nothing");
    }
    return 0;
}
