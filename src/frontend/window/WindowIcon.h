#pragma once
// WindowIcon: sets the game's icon (art::appIcon, the one the desktop entry shows) on a window,
// so the task bar and the window switcher show the game's own picture.

struct SDL_Window;

namespace lettrail {

/// Paints the icon and hands it to the window; a window manager without icons ignores it.
void setWindowIcon(SDL_Window& window);

}  // namespace lettrail
