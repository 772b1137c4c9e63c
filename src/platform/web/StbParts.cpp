// The implementations of the two stb headers the game uses. The desktop links Debian's libstb.so,
// which carries them; the browser compiles them here, once.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
