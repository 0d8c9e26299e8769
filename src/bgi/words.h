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

// The voice reads from the window's opening (pisica --voice); otherwise it stays off until the player
// turns it on (F2). Said before initwindow.
void voice_from_start();

}  // namespace bgi

#endif
