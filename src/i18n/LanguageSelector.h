#pragma once
// LanguageSelector: the loader scene's choice of the game scene to open — the language stored
// under "gamelang", Turkish for a player who played before languages could be chosen (stored
// "sessionStart", no "gamelang"), or, on the very first start, the language the player picks.
//
// Traps:
// - The choice buttons work only once process() has run (0.01 s after the scene starts): it
//   finds the loader's LoadManager. Until then the choice area stays hidden, and a press that
//   still arrives is refused with a log line rather than lost half-way.
// - One choice per scene: a second press while the first scene loads starts nothing.
// - There is no Dutch choice: no Dutch scene exists, and a stored "DU" would open Turkish on the
//   next start, so offering it would move the player between languages.

#include <string>

#include "game/Manager.h"

namespace lettrail {

class LoadManager;

class LanguageSelector : public Manager {
public:
    static constexpr const char* kName = "LanguageSelector";

    explicit LanguageSelector(Engine& engine) : Manager(engine, kName) {}
    /// Hides the choice and schedules process() 0.01 s later.
    void start() override;

    ObjectHandle loader;          ///< the loading display, carrying the LoadManager
    ObjectHandle langs;           ///< the group of language buttons
    ObjectHandle langSelectArea;  ///< the choice area: title and buttons
    std::string language = "nolang";
    LoadManager* lm = nullptr;  ///< the loader's LoadManager, from process() on
    bool alreadyCalled = false;

    /// Opens the stored language's scene, or shows the choice on a first start.
    void process();
    void trClickEvent();
    void enClickEvent();
    void esClickEvent();
    void deClickEvent();

private:
    Routine processLater();
    void choose(const char* code);
    bool chosen_ = false;
};

}  // namespace lettrail
