#pragma once
// StoreNotice: a short message on screen when the game cannot keep what it should: the level
// file is damaged, so there is nothing to play, or the progress cannot be saved right now (a
// full disk, a read-only store). It informs and asks nothing: it sits on a strip where neither a
// screen nor a panel has a control, a tap on it closes it, and play goes on around it.
//
// - Damaged level file (the catalog is empty after the load: the stored copy and the packaged
//   file both failed their check): shown on the main menu for as long as there is nothing to
//   play, and the play button is switched off (dimmed, not pressable), since it would open an
//   empty board. A download that brings levels hides it and switches play back on.
// - Saving fails (PreferencesStore::savingFails()): shown once in a run, whichever scene first
//   finds the store failing, for kSavingSeconds or until tapped; after the level-file notice
//   when both are due.
//
// Texts in the scene's language (texts::getLevelFileDamaged, texts::getProgressNotSaved).

#include "game/Manager.h"
#include "platform/ObjectHandle.h"

namespace lettrail {

class StoreNotice : public Manager {
public:
    static constexpr const char* kName = "StoreNotice";
    /// Seconds the saving notice stays when nobody taps it.
    static constexpr double kSavingSeconds = 6;
    /// Opacity of the play button while there is nothing to play.
    static constexpr float kPlayOffAlpha = 0.4f;

    enum class Kind { None, LevelFile, Saving };

    explicit StoreNotice(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    ObjectHandle storeNotice;
    ObjectHandle storeNoticeText;
    ObjectHandle playButton;
    ObjectHandle mainMenu;

    /// What the notice shows now.
    Kind showing() const { return kind_; }
    /// Looks at the catalog and the store and shows, keeps or hides the notice; once a frame.
    void check();
    /// The tap on the notice ("StoreNotice.close"): hides the saving notice. The level-file
    /// notice stays while there is nothing to play.
    void close();

private:
    void show(Kind kind);
    void hide();
    void setPlayOn(bool on);

    Kind kind_ = Kind::None;
    double hideAt_ = 0;  // Engine::time() at which the saving notice goes
    bool playOff_ = false;
    float playAlpha_ = 1;  // the play button's own opacity, given back when play is on again
};

}  // namespace lettrail
