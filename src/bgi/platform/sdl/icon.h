// icon.h — the game's icon for a window's title bar and the desktop's task bar: the 64-pixel render of
// its drawing (packaging/icon/), embedded in the program at build time as a PNG and decoded here.
#ifndef PISICA_BGI_ICON_H
#define PISICA_BGI_ICON_H

#include <vector>

extern const unsigned char pisica_icon_data[];
extern const unsigned long pisica_icon_size;

namespace bgi {

struct Icon {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // four bytes a pixel (red, green, blue, alpha), row by row from the top
};

// The icon, decoded; 0 x 0 if its bytes do not decode, and then a window simply keeps the system's icon.
Icon window_icon();

}  // namespace bgi

#endif
