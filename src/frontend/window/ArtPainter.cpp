/*
 * Maps a picture's name to the function that paints it. paint() tries the fixed table first, then
 * the names whose painters take arguments, then the numbered families, and gives nullopt when
 * nothing matches. No result is kept here, so a repeated call runs the painter again. names()
 * draws on the same table and the same family counts.
 */
#include "frontend/window/ArtPainter.h"

#include <charconv>

#include "frontend/window/IconArt.h"
#include "frontend/window/IslandArt.h"
#include "frontend/window/LogoArt.h"
#include "frontend/window/PromoArt.h"
#include "frontend/window/ThemeArt.h"

namespace lettrail {

namespace {

struct Named {
    const char* name;
    PaintedPicture (*paint)();
};

// Painters that take no arguments. paint() and names() both walk this table, so a new row is at
// once paintable and listed.
constexpr Named kIcons[] = {
    {"box", art::box},         {"button", art::button},
    {"chest", art::chest},     {"diamond", art::diamond},
    {"hint", art::hint},       {"video", art::video},
    {"map", art::map},         {"back", art::back},
    {"flag", art::flag},       {"check", art::check},
    {"alert", art::alert},     {"pin", art::pin},
    {"hand", art::hand},       {"dot", art::dot},
    {"step", art::step},       {"ui.panel", art::panel},
    {"ui.round", art::round},  {"ui.field", art::field},
    {"fx.glow", art::glow},    {"fx.puff", art::puff},
    {"fx.shard", art::shard},  {"fx.sparkle", art::sparkle},
    {"fx.paper", art::paper},  {"lock", art::lock},
    {"star", art::rateStar},   {"report", art::report},
    {"cross", art::cross},     {"palette", art::palette},
    {"save", art::save},       {"gear", art::gear},
    {"yes", art::yes},         {"no", art::no},
    {"restart", art::restart}, {"globe", art::globe},
    {"play", art::play},       {"newTheme", art::newTheme},
};

// The number after `prefix` in `name` ("island12" -> 12), within 1..count; 0 otherwise.
int numbered(std::string_view name, std::string_view prefix, int count) {
    // substr() clamps its length, so a name shorter than the prefix just compares unequal. Past
    // this test the next substr() cannot throw.
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = name.substr(prefix.size());
    // A leading zero is refused so that each number has one spelling: "island07" is not a second
    // name for "island7".
    if (digits.empty() || digits.front() == '0') return 0;
    int n = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be the number: "island12x" stops at the x and gives 0, as does a number
    // too large for an int. A minus sign does parse, and the range test below turns it away.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return n >= 1 && n <= count ? n : 0;
}

}  // namespace

std::optional<PaintedPicture> ArtPainter::paint(std::string_view name) const {
    for (const Named& icon : kIcons) {
        if (name == icon.name) return icon.paint();
    }
    if (name == "clouds") return art::clouds(1);
    if (name == "clouds2") return art::clouds(2);
    if (name == "seam") return art::seam();
    // Dropping the four letters of "flag" leaves the code, such as "TR". A bare "flag" is already
    // answered by the table.
    if (name == "flagTR" || name == "flagEN" || name == "flagES" || name == "flagDE")
        return art::languageFlag(std::string(name.substr(4)));
    if (name == "handBeside") return art::handBeside(false);
    if (name == "handBesideLeft") return art::handBeside(true);
    if (name == "handBesideAbove") return art::handBeside(false, true);
    if (name == "handBesideAboveLeft") return art::handBeside(true, true);
    if (name == "handAbove") return art::handAbove();
    if (name == "next") return art::chevrons(1, true);
    if (name == "prev") return art::chevrons(1, false);
    if (name == "nextIsland") return art::chevrons(2, true);
    if (name == "prevIsland") return art::chevrons(2, false);
    if (name == "promoBanner") return art::promoBanner();
    if (name == "promoCard") return art::promoCard();
    if (name == "giftPromo") return art::giftPromo();
    // The escapes are the UTF-8 bytes of a dotted capital I. The second one ends at the M only
    // because M is no hex digit; a letter from A to F there would be read into it.
    if (name == "logo") return art::logo(masker_, "KEL\xC4\xB0ME OYUNU");
    if (name == "logoEn") return art::logo(masker_, "");
    // numbered() gives 0 for no match, which the condition reads as false, so the search moves on
    // to the next family.
    if (int n = numbered(name, "island", art::kIslandCount)) return art::island(n);
    if (int n = numbered(name, "theme", art::kThemeCount)) return art::theme(n);
    return std::nullopt;
}

std::vector<std::string> ArtPainter::names() {
    std::vector<std::string> all = {"logo",       "logoEn",     "clouds",        "clouds2",
                                    "seam",       "next",       "prev",          "nextIsland",
                                    "prevIsland", "handBeside", "handBesideLeft"};
    for (const char* hand : {"handBesideAbove", "handBesideAboveLeft", "handAbove"})
        all.emplace_back(hand);
    for (const char* promo : {"promoBanner", "promoCard", "giftPromo"})
        all.emplace_back(promo);
    for (const Named& icon : kIcons)
        all.emplace_back(icon.name);
    // Both families run from 1 to their count inclusive, the range numbered() accepts.
    for (int i = 1; i <= art::kThemeCount; ++i)
        all.push_back("theme" + std::to_string(i));
    for (int i = 1; i <= art::kIslandCount; ++i)
        all.push_back("island" + std::to_string(i));
    return all;
}

}  // namespace lettrail
