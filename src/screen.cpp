#include "screen.h"

#include "graphics.h"

void scrie_text(int x, int y, const char* text, int culoare) {
    // The style is set again before every text: font 3 (sans serif), horizontal, size 2.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    setcolor(culoare);
    outtextxy(x, y, text);
}

int citeste(int x, int y, int culoare_text, const char* t_coord) {
    char text[5];
    scrie_text(x, y, t_coord, culoare_text);
    text[0] = static_cast<signed char>(getch());
    int valoare = static_cast<signed char>(text[0]) - 48;
    // A key without a character leaves a zero first, so nothing is echoed.
    text[1] = ';';
    text[2] = '\0';
    // The prompt is not measured: 10 pixels a character (not a byte), then a 10-pixel gap.
    scrie_text(x + 10 * static_cast<int>(bgi::utf8::length(t_coord)) + 10, y, text, culoare_text);
    return valoare;
}

void Fereastra(int x, int y, int x1, int y1, const char* titlu, int culoare_text, int culoare_chenar) {
    setcolor(culoare_chenar);
    rectangle(x, y, x1, y1);
    rectangle(x + 10, y + 10, x1 - 10, y1 - 10);
    int nr_char = static_cast<int>(bgi::utf8::length(titlu));
    // Centred by 8 pixels a character; the title's box hides the frame lines behind it.
    scrie_text(x + (x1 - x) / 2 - (8 * nr_char) / 2, y - 10, titlu, culoare_text);
}
