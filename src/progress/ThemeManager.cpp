/*
 * Keeps the board's themes, draws the screen that sells them and puts the selected picture behind
 * the board. The scene objects and the list are gathered in awake(), and start() then restores the
 * stored choice, which needs both to find and show its picture. Rebuilding the list is the central
 * step: it recomputes the tiles from the bought set, the selection and the player's island, and
 * wires their buttons back to buying and selecting by theme id. The `locked` flags it leaves
 * behind are what the new-theme alert later works from.
 */
#include "progress/ThemeManager.h"

#include <nlohmann/json.hpp>
#include "game/GlobalManager.h"
#include "i18n/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TemplateLibrary.h"
#include "progress/DiamondManager.h"
#include "progress/PermData.h"
#include "ui/AnimationManager.h"

namespace lettrail {

namespace {

constexpr const char* kUnlockedKey = "unlockedThemes";
constexpr const char* kSelectedKey = "selectedId";

// Used both to append an id and to search for it, so the stored text and the test cannot drift
// apart. With a dash on both sides, ids can be appended without a separator.
std::string membership(int id) {
    return "-" + std::to_string(id) + "-";
}

}  // namespace

void ThemeManager::awake() {
    bg = ref("bg");
    container = ref("container");
    diamondText = ref("diamondText");
    wordCountPlate = ref("wordCountPlate");
    themes.clear();
    auto list = settings().find("themes");
    if (list == settings().end() || !list->is_array()) {
        log("Theme Init Err: the scene has no themes list");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        // A bad entry is logged and dropped, and later themes move up one place. With four entries
        // and the second refused, the first and third share a row and the fourth stands alone.
        Result<ThemeModel> theme = ThemeModel::fromJson(entry);
        if (!theme) {
            log("Theme Init Err: " + theme.error().message);
            continue;
        }
        themes.push_back(std::move(theme).value());
    }
    // Counts the themes that were accepted, not the entries in the settings, so one refused entry
    // in an even list is reported here too.
    if (themes.size() % 2 != 0) log("Theme Init Err: the themes list does not hold pairs");
}

void ThemeManager::start() {
    loadData();
    engine().addStateProvider(this, [this](nlohmann::json& out) { publishState(out); });
}

void ThemeManager::loadData() {
    PreferencesStore& prefs = engine().prefs();
    unlockedThemes = prefs.getString(kUnlockedKey, "");
    // The id stays text and is compared with std::to_string(theme.id). A stored value that matches
    // no theme leaves the picture on `bg` as the scene set it.
    selectedId = prefs.getString(kSelectedKey, "1");
    for (const ThemeModel& theme : themes) {
        if (std::to_string(theme.id) == selectedId) showPicture(theme.image);
    }
}

void ThemeManager::saveData() {
    PreferencesStore::Batch batch;
    batch.setString(kUnlockedKey, unlockedThemes).setString(kSelectedKey, selectedId);
    engine().prefs().write(batch);
    log(unlockedThemes);
}

// The plate colour comes from selectedId, not from `picture`, so selectedId must already hold the
// new theme when this is called.
void ThemeManager::showPicture(const std::string& picture) {
    GameObject* b = bg.get();
    if (b && b->image()) b->image()->picture = picture;
    if (GameObject* plate = wordCountPlate.get(); plate && plate->image())
        plate->image()->color = getWordCountPlateColor();
}

bool ThemeManager::isBought(int id) const {
    return unlockedThemes.find(membership(id)) != std::string::npos;
}

// Computed from the current island on each call and not stored: checkpoint 4 is free on islands 4
// and up, and locked again on island 3 unless bought. Without a PermData nothing counts as free.
bool ThemeManager::isFree(const ThemeModel& theme) const {
    PermData* permData = GlobalManager::peer(&GlobalManager::permData);
    return permData && permData->currentIslandNo >= theme.checkpointIsland;
}

// The selection is tested first, so a selected theme reports "selected" even when it is neither
// bought nor free.
std::string ThemeManager::stateOf(const ThemeModel& theme) const {
    if (std::to_string(theme.id) == selectedId) return "selected";
    return isBought(theme.id) || isFree(theme) ? "available" : "locked";
}

void ThemeManager::clearList() {
    GameObject* list = container.get();
    if (!list) return;
    for (std::size_t i = 0; i < list->childCount(); ++i)
        list->child(i)->destroy();
}

void ThemeManager::initList() {
    rebuildList();
    GameObject* list = container.get();
    if (GameObject* view = list ? list->parent() : nullptr; view && view->scrollView()) {
        view->scrollView()->normalizedPosition.y = 1;
    }
}

void ThemeManager::rebuildList() {
    GameObject* list = container.get();
    if (!list) {
        log("Theme Init Err: the scene has no theme list");
        return;
    }
    clearList();
    temaTable.clear();
    float height = 0;
    // Adds one row and its height to the running total, which later sizes the list. Two rows of
    // 200 and an empty row of 100 would give 500.
    auto addRow = [&](const std::string& from, const std::string& name) -> GameObject* {
        auto made = engine().templates().instantiate(from);
        if (!made) {
            log("Theme Init Err: " + made.error().message);
            return nullptr;
        }
        GameObject& row = list->addChild(std::move(made).value());
        row.setName(name);
        row.setLocalScale({1, 1});
        if (row.rect()) height += row.rect()->height;
        return &row;
    };
    // Five themes give row0, row1 and row2. In the last, i is 4, so the right tile asks for index
    // 5, which does not exist, and is hidden.
    for (std::size_t i = 0; i < themes.size(); i += 2) {
        GameObject* row = addRow(rowTemplate, "row" + std::to_string(i / 2));
        // Without its row template the build stops here, before the list is resized or laid out
        // again.
        if (!row) return;
        for (std::size_t k = 0; k < 2; ++k) {
            GameObject* tile = row->find(k == 0 ? "t1" : "t2");
            if (!tile) {
                log("Theme Init Err: the row has no tile t" + std::to_string(k + 1));
                continue;
            }
            if (i + k >= themes.size()) {
                tile->setActive(false);
                continue;
            }
            fillTile(*tile, i + k);
        }
    }
    addRow(emptyRow, "emptyrow");
    if (list->rect()) list->rect()->height = height;
    list->rebuildLayout();
}

void ThemeManager::fillTile(GameObject& tile, std::size_t index) {
    ThemeModel& theme = themes[index];
    auto part = [&](const char* name) -> GameObject* { return tile.find(name); };
    auto label = [&](const char* name, const std::string& text) {
        if (GameObject* o = part(name); o && o->text()) o->text()->text = text;
    };
    auto show = [&](const char* name, bool shown) {
        if (GameObject* o = part(name)) o->setActive(shown);
    };
    label("name", theme.getName());
    label("island", LanguageManager::getInciAda(std::to_string(theme.checkpointIsland)));
    label("unlock/price", std::to_string(theme.diamond));
    if (GameObject* img = part("img"); img && img->image()) img->image()->picture = theme.image;

    GameObject* unlock = part("unlock");
    GameObject* select = part("select");
    GameObject* lock = part("lock");
    const int id = theme.id;
    const int price = theme.diamond;
    if (unlock && unlock->button()) {
        // The listener gets handles and copies of the id and price, not the raw pointers found
        // above. A tile without a select button or lock passes an empty handle.
        const ObjectHandle u = unlock->handle();
        const ObjectHandle s = select ? select->handle() : ObjectHandle();
        const ObjectHandle l = lock ? lock->handle() : ObjectHandle();
        unlock->button()->listeners.push_back(
            [this, id, price, u, s, l] { activateTheme(id, price, u, s, l); });
    }
    if (select && select->button()) {
        select->button()->listeners.push_back([this, id] { selectTheme(id); });
    }
    temaTable[id] = index;
    if (tile.image()) tile.image()->color = Color{0, 0, 0, 1};

    // This is also how a new selection reaches the board: selectTheme() changes selectedId and
    // rebuilds, and the tile that now matches calls showPicture(). `locked` is left as it was.
    if (std::to_string(id) == selectedId) {
        show("unlock", false);
        show("lock", false);
        label("selected", LanguageManager::getSelected());
        show("selected", true);
        show("select", false);
        label("select/Text", LanguageManager::getSelect());
        showPicture(theme.image);
    } else if (isBought(id) || isFree(theme)) {
        theme.locked = false;
        show("unlock", false);
        show("lock", false);
        label("select/Text", LanguageManager::getSelect());
        show("select", true);
        show("selected", false);
    } else {
        // Arms the new-theme alert: checkForThemeActivation() passes over themes without this
        // flag.
        theme.locked = true;
        show("unlock", true);
        show("lock", true);
        // Set here rather than left to the template, so a locked tile can never be selected;
        // the caption is ready for the moment the theme is bought.
        label("select/Text", LanguageManager::getSelect());
        show("select", false);
        show("selected", false);
    }
}

void ThemeManager::activateTheme(int id, int price, const ObjectHandle& unlockButton,
                                 const ObjectHandle& selectButton, const ObjectHandle& lockIcon) {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return;
    // A balance equal to the price is enough: with a price of 50, 50 diamonds buy and 49 shake the
    // label.
    if (g->permData->diamonds < price) {
        if (GameObject* label = diamondText.get(); label && g->animationManager)
            g->animationManager->zoomShakeAnim(*label, 2);
        return;
    }
    // A second press in the frame of the first finds the theme bought already.
    if (isBought(id)) return;
    unlockedThemes += membership(id);
    setShown(unlockButton, false);
    setShown(selectButton, true);
    setShown(lockIcon, false);
    // Clearing the flag keeps a bought theme from being announced as new when the player later
    // reaches its checkpoint island. The table turns the id into an index, and an id it does not
    // hold is passed over.
    if (auto it = temaTable.find(id); it != temaTable.end()) themes[it->second].locked = false;
    log(unlockedThemes);
    // Filled after unlockedThemes has grown, so it carries the new id. decreaseDiamond() receives
    // it together with the price.
    PreferencesStore::Batch bought;
    bought.setString(kUnlockedKey, unlockedThemes).setString(kSelectedKey, selectedId);
    if (g->diamondManager) {
        g->diamondManager->decreaseDiamond(price, std::move(bought));
    } else {
        engine().prefs().write(bought);
    }
}

// The order matters: both the save and the rebuild read selectedId.
void ThemeManager::selectTheme(int id) {
    selectedId = std::to_string(id);
    saveData();
    // The rows keep their heights, so the same scroll position shows the same rows.
    rebuildList();
}

Color ThemeManager::getWordCountColor() const {
    if (selectedId == "5" || selectedId == "10") return kRedWordCount;
    return Color{1, 1, 1, 1};
}

Color ThemeManager::getWordCountPlateColor() const {
    // An exact comparison of floats works here because getWordCountColor() returns the constant
    // itself, not a computed colour.
    if (getWordCountColor() == kRedWordCount) return Color{1, 1, 1, 0.92f};
    return Color{0.043f, 0.122f, 0.2f, 0.8f};
}

void ThemeManager::checkForThemeActivation() {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return;
    bool freed = false;
    // Clearing the flag makes the alert fire once per theme. If two locked themes share checkpoint
    // 4, arriving there clears both and shows a single alert.
    for (ThemeModel& theme : themes) {
        if (!theme.locked || !isFree(theme)) continue;
        theme.locked = false;
        freed = true;
    }
    // Good news, drawn as such: the panel may have shown a warning sign before.
    if (freed) g->showGameAlert("newTheme", "", LanguageManager::getThemeOpened());
}

// `state` is worked out now, while `locked` is the flag from the last list build or change, so the
// two can differ: before the list is first built, a theme can read "locked" with the flag still
// false.
void ThemeManager::publishState(nlohmann::json& out) const {
    nlohmann::json tiles = nlohmann::json::array();
    for (const ThemeModel& theme : themes) {
        tiles.push_back({{"id", theme.id},
                         {"state", stateOf(theme)},
                         {"locked", theme.locked},
                         {"checkpointIsland", theme.checkpointIsland},
                         {"diamond", theme.diamond}});
    }
    GameObject* b = bg.get();
    out["themes"] = {{"selectedId", selectedId},
                     {"unlockedThemes", unlockedThemes},
                     {"bg", b && b->image() ? nlohmann::json(b->image()->picture) : nullptr},
                     {"tiles", std::move(tiles)}};
}

}  // namespace lettrail
