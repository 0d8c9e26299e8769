// icon.cpp — the window's icon (icon.h): the PNG embedded at build time, decoded for SDL's window.
//
// Platform:     any; the SDL backend sets it as its window's icon (X11; Wayland takes the desktop
//               entry's instead).
// Limitations:  one size, 64 pixels: the system scales it where it wants another.
// Dependencies: stb_image (libstb-dev), compiled in here for PNG alone, reading from memory.
#include "icon.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace bgi {

Icon window_icon() {
    Icon icon;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(pisica_icon_data, static_cast<int>(pisica_icon_size),
                                                  &icon.width, &icon.height, &channels, 4);
    if (!pixels) return Icon{};
    icon.rgba.assign(pixels, pixels + static_cast<std::size_t>(icon.width) * icon.height * 4);
    stbi_image_free(pixels);
    return icon;
}

}  // namespace bgi
