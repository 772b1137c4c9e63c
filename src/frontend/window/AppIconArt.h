#pragma once
// AppIconArt: the game's icon, painted at any size from the same shapes and palette as the
// wordmark: three letter boxes joined by a trail, the way a word is traced, on a sky tile. The
// window sets it as its icon; the build writes it at 16 to 512 pixels for the desktop's icon
// theme (packaging/iconpaint).

#include "frontend/window/PixelCanvas.h"

namespace lettrail::art {

/// The icon, `size` x `size` pixels (16 and more), transparent outside its rounded tile.
PixelCanvas appIcon(int size);

}  // namespace lettrail::art
