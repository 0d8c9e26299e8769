// words.h — what a listener (a screen reader) hears of the screen, beside what is drawn.
//
// Every text that outtextxy draws is heard as it is drawn, in drawing order, unless the program says
// other words for it: a row of symbols is better heard with the words of its places, and a text drawn
// as a name spaced into letters or with arrows is better heard as a person would say it.
#ifndef PISICA_BGI_WORDS_H
#define PISICA_BGI_WORDS_H

namespace bgi {

// The words a listener hears for the text that outtextxy drew last, instead of its characters (UTF-8).
// Before any text of the screen, it does nothing.
void say_as(const char* words);

// The program's heard form of a text: `heard(drawn)` gives what a listener hears for a text drawn (or
// said with say_as) as `drawn`, or `drawn` itself, or null for the same. The layer asks it of every text
// outtextxy draws and of every say_as, so that a text the canvas draws in one way (a name spaced into
// letters, a word in capitals, "-->") is heard in the words a person would say. Said once, before
// initwindow; until it is, every text is heard as it is drawn.
void hear_as(const char* (*heard)(const char* drawn));

// The name a listener hears for the screen as a whole (UTF-8), in the player's language: a desktop's
// accessibility interface names the drawing area it exposes so. The layer knows no language of its own,
// so the program says it once, before initwindow; until it does, the screen has no name of its own and a
// backend names it by the window's title.
void name_screen(const char* name);

// The language the screen's words are in, as a BCP 47 code ("ro", "en", "hu", "uk"): a voice speaks
// them in it. Said once, before initwindow, as the screen's name is.
void name_language(const char* code);

// What the game's voice says of itself, in the player's language (UTF-8): as it comes on, as it goes off,
// once when it finds a screen reader running beside it; and what the player is told once when no voice
// of the language was found (the program names the language in it; a %s left in it is given the
// language's code) or speech cannot be had (%s: why). Said once, before initwindow.
void voice_words(const char* on, const char* off, const char* screen_reader, const char* no_voice,
                 const char* failed);

// One choice a wait takes: the key bytes a player would type for it (queued exactly so, in order: "1"),
// and the words it is heard as (UTF-8, from the catalogs: "Da"). The layer copies both.
struct Choice {
    const char* keys;
    const char* words;
};

// What the next wait takes: `count` choices, in the order they are offered (lit, said and shown so).
// Said after the screen is drawn and before the wait (getch); it holds for that one wait only: once the
// wait's key is read, the choices are gone, whichever key came. A wait with none named offers nothing: no
// strip, no scanning, no gamepad choosing; keys work as they always do. The layer never guesses choices
// from keys. A count of 0 or less, or none given, names none.
void offer(const Choice* choices, int count);

// Scanning from the window's opening (pisica --switch): at each wait that names choices they are lit one
// by one, every `step` seconds, and a switch takes the lit one; a second press of the same switch within
// `debounce` seconds of the last is ignored. Values outside 0.5-5 s (step) and 0-5 s (debounce) are
// brought inside; the program tells the player of bad values itself. Said before initwindow.
void scan_from_start(double step, double debounce);

// What the scan says of itself, in the player's language (UTF-8): when it stops after three rounds with no
// press (the next press starts it again). Said once, before initwindow.
void scan_words(const char* stopped);

// The voice reads from the window's opening (pisica --voice); otherwise it stays off until the player
// turns it on (F2). Said before initwindow.
void voice_from_start();

}  // namespace bgi

#endif
