// transcript.h — the text a desktop's screen reader reads of the game: every screen's words, one text a
// line, each wait's news appended after what came before, never written over it.
//
// A screen reader follows a text that only grows: what it has read stays where it was, and each wait's
// words come as one insertion at the end. A new screen begins a line of its own after the earlier ones,
// which stay above it; only the current screen is on the window (screen_start marks where it begins), so
// that a review starts on what the window shows. Each text ends with its line end: an insertion then
// begins a line of its own, and what is read of it is the new words alone.
//
// The line to answer: at each wait the game's screen ends on what the player answers (the intro's question,
// a row's or a column's prompt, the last panel row at a pause, the score), so the last text heard begins
// the line where a terminal would hold its caret. A braille display shows the caret's line: there it
// shows what the player must answer, and the player pans for the rest.
//
// Offsets count the text's wide characters (utf8.h's wide: UTF-16 units on Windows, code points on
// Linux), as the units (text_units.h) and the platforms' text interfaces count them.
#ifndef PISICA_BGI_LISTEN_TRANSCRIPT_H
#define PISICA_BGI_LISTEN_TRANSCRIPT_H

#include <cstddef>
#include <string>

#include "listener.h"

namespace bgi {

class Transcript {
public:
    // Appends a wait's news; returns where the appended text begins (the old end).
    std::size_t add(const News& news);
    // Everything, from the first screen on.
    const std::wstring& text() const { return text_; }
    // Where the current screen begins.
    std::size_t screen_start() const { return screen_start_; }
    // Where the line to answer begins: the last text of the current screen; the end when the screen has
    // none yet.
    std::size_t answer() const { return answer_; }
    // The current screen's words, one a line, without the last line end.
    std::wstring current_screen() const;
    // The line (0 first) of the current screen that holds `offset`, and the offset where that line
    // begins; -1 for an offset before the current screen.
    int line_of(std::size_t offset, std::size_t& line_start) const;
    // The offset where line `line` of the current screen begins (the end when it has fewer lines).
    std::size_t line_start(int line) const;
    void clear();

private:
    std::wstring text_;
    std::size_t screen_start_ = 0;
    std::size_t answer_ = 0;
};

}  // namespace bgi

#endif
