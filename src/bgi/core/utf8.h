// utf8.h — how the layer reads the bytes of a text: as UTF-8, a stray byte as its Latin-1 character.
//
// The game's texts come from the catalogs and are UTF-8; a key's echo is the key's one byte, which is
// its Latin-1 character (0xE9 is 'é'). So a byte that starts no valid UTF-8 sequence (a lone
// continuation byte, a lead byte without its continuations, an overlong form, a surrogate, anything
// past U+10FFFF) stands for its own Latin-1 character, one character a byte. Every text therefore has
// one reading, and every byte string is a text. What is drawn, what is measured and what a listener
// hears all read a text this one way.
#ifndef PISICA_BGI_UTF8_H
#define PISICA_BGI_UTF8_H

#include <string>
#include <string_view>

namespace bgi::utf8 {

// The character that starts at s[i], and how many bytes it takes (at least 1; s[i] must exist).
char32_t next(std::string_view s, std::size_t& i);

// How many characters the text holds.
std::size_t length(std::string_view s);

// The text as valid UTF-8: each stray byte written as its Latin-1 character.
std::string valid(std::string_view s);

// One character as UTF-8.
void append(std::string& out, char32_t c);

// The text as the system's wide characters: UTF-16 where wchar_t has 16 bits (Windows), UTF-32 where it
// has 32 (Linux); and such a text back as UTF-8 (a lone surrogate as U+FFFD).
std::wstring wide(std::string_view s);
std::string narrow(std::wstring_view s);

}  // namespace bgi::utf8

#endif
