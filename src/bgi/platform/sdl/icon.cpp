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
