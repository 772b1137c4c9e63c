#pragma once
// Managers: the directory of a running game's managers, one per game scene, filled by its
// controller when the scene starts. A manager that only calls its peers includes this header,
// not the controller's: it reaches them as `managers()->themeManager` or, with the one check a
// call needs, `peer(&Managers::themeManager)`.
//
// Traps:
//  - Every entry may be null: a scene that lacks a manager simply has no such part, and between
//    scenes there is no directory at all (managers() is nullptr).
//  - The directory is the controller's (GlobalManager derives from it); it dies with the scene.

namespace lettrail {

class AnimationManager;
class DiamondManager;
class GameButtonManager;
class GiftManager;
class GlobalManager;
class IpucuManager;
class IslandManager;
class LanguageManager;
class LetterControl;
class LevelBase;
class LevelManager;
class MeasureManager;
class MediationAdManager;
class NetworkManager;
class PermData;
class PrivateAdsManager;
class SaveLoadManager;
class SoundManager;
class ThemeManager;
class TutorialManager;
struct BoardState;

struct Managers {
    GlobalManager* globalManager = nullptr;  ///< the controller: the level and island flow
    LevelManager* levelManager = nullptr;
    LetterControl* letterControl = nullptr;
    LevelBase* levelBase = nullptr;
    PermData* permData = nullptr;
    MeasureManager* measureManager = nullptr;
    NetworkManager* networkManager = nullptr;
    GameButtonManager* gameButtonManager = nullptr;
    AnimationManager* animationManager = nullptr;
    DiamondManager* diamondManager = nullptr;
    GiftManager* giftManager = nullptr;
    IslandManager* islandManager = nullptr;
    SoundManager* soundManager = nullptr;
    LanguageManager* languageManager = nullptr;
    IpucuManager* ipucuManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    ThemeManager* themeManager = nullptr;
    SaveLoadManager* saveLoadManager = nullptr;
    PrivateAdsManager* privateAdsManager = nullptr;
    MediationAdManager* mediationAdManager = nullptr;
    /// The board's live state (the level's words and grid, the open drag, whether touches
    /// count), kept by the level manager that drops the boxes.
    BoardState* board = nullptr;
};

/// The running game scene's directory, or nullptr when no game scene runs.
Managers* managers();

/// The running game's `member`, or nullptr when no game runs or it has no such manager.
template <class T>
T* peer(T* Managers::*member) {
    Managers* m = managers();
    return m ? m->*member : nullptr;
}

}  // namespace lettrail
