#pragma once
// SaveLoadManager: the save and load panel. The player saves the game to a new account (types
// an address; the server assigns the password, which the account area then shows) or restores a
// game saved elsewhere (types address and password). It switches between the panel's four
// areas, checks what was typed, starts the account requests (GameDataNetwork), shows each
// outcome as a green (in progress) or red (refused, failed) message, and blocks both actions for
// 900 seconds of game time after too many load attempts. A successful load restarts the game
// through the scene "Loader", so every manager reads the restored state.
//
// The areas are found under savePanel/Image: "enterance", "kaydetarea" (address "InputField",
// "alert", "kaydet", "disabled"), "yuklearea" ("email", "sifre", "alert", "kaydet", "disabled")
// and "savedarea" ("emailval", "passwordval").
//
// Traps:
//  - Every load press counts, invalid or successful: six are allowed, the seventh is refused and
//    starts the block. Saving counts nothing but is refused while the attempts are used up.
//  - The attempt state lives with the scene; leaving it ends the block.
//  - The password field shows its letters: the player has to be able to check them.

#include <cstdint>
#include <string>

#include "game/Manager.h"
#include "platform/ObjectHandle.h"
#include "platform/Routine.h"
#include "platform/RoutineHandle.h"

namespace lettrail {

class GameObject;

class SaveLoadManager : public Manager {
public:
    static constexpr const char* kName = "SaveLoadManager";
    /// Load presses allowed before the block.
    static constexpr std::int32_t kAttempts = 6;
    /// Seconds of game time the block lasts.
    static constexpr int kBlockTime = 900;

    explicit SaveLoadManager(Engine& engine) : Manager(engine, kName) {}
    void awake() override;
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    ObjectHandle savePanel;
    std::int32_t loadGameAttemptCount = 0;
    bool blocked = false;
    RoutineHandle loadBlocker;

    // --- panel navigation -----------------------------------------------------------------------
    /// The account area when a non-blank password is stored, else the entry area.
    void openSavePanel();
    void openSavePanelEnterance();
    void openSavePanelKaydetArea();
    void openSavePanelYukleArea();
    /// Shows the stored address and password, for loading on another phone.
    void openSavePanelSaved();
    /// Both alerts and both covers off, the entry area on, the panel hidden.
    void closeSavePanel();
    void showSavePanel();

    // --- actions --------------------------------------------------------------------------------
    void saveGameAction();
    void loadGameAction();

    // --- outcomes -------------------------------------------------------------------------------
    void saveGameActionEmailAlreadyExists();
    void saveGameActionError();
    void saveGameTooManyAttempt();
    void loadGameActionNoSuchEmail();
    void loadGameActionError();
    void loadGameTooManyAttempt();
    void loadGameActionSuccess() { restart(); }
    /// Loads "Loader", which opens the stored language's scene afresh.
    void restart();

    /// The area shown ("enterance", "kaydetarea", "yuklearea", "savedarea"), or "" when the
    /// panel is hidden.
    std::string shownArea() const;

private:
    GameObject* area(const char* name) const;
    GameObject* part(const char* areaName, const char* name) const;
    void showOnly(const char* name);
    /// `text` in the area's alert label: green in progress, red (with a shake of `shake`) else.
    void alert(const char* areaName, const std::string& text, bool red, float shake);
    void cover(const char* areaName, bool shown);
    void startBlock();
    Routine loadGameAttemptTimer();
};

}  // namespace lettrail
