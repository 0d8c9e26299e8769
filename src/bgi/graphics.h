// graphics.h — pisica's own small BGI layer: the classic BGI graphics calls a game needs,
// drawn into a canvas of our own and shown by one platform backend (SDL2, Win32 GDI, a web page, headless).
//
// Implemented here:
//   [x] initgraph      starts the layer (opens no window of its own)
//   [x] initwindow     opens the one window, at the screen's top-left corner, and makes it current
//   [x] graphresult    grOk, or the error of the last start-up
//   [x] cleardevice    fills the window with the background colour (black)
//   [x] settextstyle   every font is our one sans face; size 2 is a 21-pixel cell; horizontal only
//   [x] setcolor       colour of outlines and text (the 16-colour palette)
//   [x] outtextxy      text over an opaque background box, cell's top-left corner at (x, y)
//   [x] rectangle      one-pixel outline through the four corners
//   [x] getch          next byte of the key queue, waiting while it is empty
//   [x] closegraph     closes the window
// Not here: lines, fills, arcs, images, viewports, palettes, mouse, double buffering, vertical text.
// What a drawing call draws is on screen by the next wait for a key (getch) at the latest: a backend may
// show it as the call returns (the window under X11, Win32) or gather a screen's calls and show them as
// the wait begins (the window under Wayland; the page, which paints when the game's script yields). Nobody
// sees the canvas between two calls. On the desktop, closing the window ends the program
// with status 0, also in the middle of a wait; a page has no window to close, and its game ends when
// main returns.
//
// Texts are UTF-8; a byte that starts no UTF-8 character is its Latin-1 character (utf8.h), so a key's
// byte, echoed as it came, is drawn as the character it stands for.
//
// Beyond the BGI calls, what each platform does its own way (arguments.h):
//   [x] bgi::arguments   the command line's arguments, as UTF-8
//   [x] bgi::open_file   opens a file stream on the file such an argument names
// and what a listener hears of the screen (words.h):
//   [x] bgi::say_as      the words heard for the text just drawn, instead of its characters
//   [x] bgi::hear_as     the program's heard form of any drawn text
//   [x] bgi::name_screen the name heard for the screen as a whole
// and how the layer reads a text (utf8.h), for a game that places by characters rather than bytes:
//   [x] bgi::utf8::length  how many characters a text holds
#ifndef PISICA_BGI_GRAPHICS_H
#define PISICA_BGI_GRAPHICS_H

#include "arguments.h"
#include "utf8.h"
#include "words.h"

enum colors {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

enum font_names { DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT };
enum direction { HORIZ_DIR, VERT_DIR };

enum graphics_drivers { DETECT = 0, VGA = 9 };
enum graphics_modes { VGALO = 0, VGAMED = 1, VGAHI = 2 };

enum graphics_errors {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grInvalidMode = -10,
    grError = -11
};

// closegraph's argument for "every window the program opened".
#define ALL_WINDOWS (-2)

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int initwindow(int width, int height, const char* title = "Windows BGI", int left = 0, int top = 0,
               bool dbflag = false, bool closeflag = true);
int graphresult();
void cleardevice();
void settextstyle(int font, int direction, int charsize);
void setcolor(int color);
void outtextxy(int x, int y, const char* textstring);
void rectangle(int left, int top, int right, int bottom);
int getch();
void closegraph(int wid = ALL_WINDOWS);

#endif
