// The level file as a download or a stored copy brings it: pieces, Base64, UTF-8, the catalog
// and its validation, as the game reads an untrusted file. Inputs go up to 4 MB (a language's
// file is about 1.2 MB).

#include "fuzz/FuzzInput.h"
#include "levels/LevelFileCodec.h"
#include "levels/LevelValidation.h"

using namespace lettrail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    const Result<std::string> joined = LevelFileCodec::joinPieces(text);
    if (!joined) return 0;
    // The fingerprint of anything that joins, as the store computes it before it trusts.
    (void)LevelFileCodec::fingerprint(joined.value());
    const Result<std::string> json = LevelFileCodec::decodeText(joined.value());
    if (!json) return 0;
    const Result<LazyCatalog> catalog = LevelFileCodec::readCatalog(json.value(), false);
    if (!catalog) return 0;
    // What was read and validated whole must be what a trusted start reads.
    const Result<LazyCatalog> trusted = LevelFileCodec::readCatalog(json.value(), true);
    fuzz::check(trusted.ok(), "a validated file is refused when trusted");
    fuzz::check(trusted.value().all() == catalog.value().all(),
                "a validated file reads other records when trusted");
    return 0;
}
