// voice_token.h — which of the system's voices speaks the game's language on Windows: the choice among
// the voice tokens that SAPI 5 lists, made on their rows alone (speech_win32.cpp reads the rows from the
// system, and takes the token chosen). Part of the Win32 backend, with no Windows header: the choice is
// the same wherever it is compiled.
//
// A voice token names its languages in its Language attribute: LCIDs in hex, ';' between them, its own
// language first ("409;9" for a voice of American English). An LCID's low ten bits are its primary
// language (0x09 English), the bits above them its sublanguage (0x409 American, 0x809 British).
#ifndef PISICA_BGI_PLATFORM_WIN32_VOICE_TOKEN_H
#define PISICA_BGI_PLATFORM_WIN32_VOICE_TOKEN_H

#include <string>
#include <string_view>
#include <vector>

namespace bgi::platform::speech {

// Where a voice is listed: SAPI 5's own voices, or the voices that the system's speech settings install
// (the OneCore voices), listed under a category of their own.
enum class Source { sapi, onecore };

// One voice token as the system lists it.
struct VoiceToken {
    std::string id;        // its registry key, as the token names itself
    std::string language;  // its Language attribute, as it is written
    Source source = Source::sapi;
    bool is_default = false;  // the voice that SAPI 5 speaks with when none is chosen
};

// The LCIDs that a Language attribute names, in its order; what is not hex, or not an LCID, is left out.
std::vector<unsigned> languages_of(std::string_view attribute);

// The primary language (the LANGID's low ten bits) of a catalog's code, "ro", "en-GB" or "pt_BR", for
// the catalogs' languages and a few more; 0 for a code it does not know. Where the system can say it
// (LocaleNameToLCID), its answer comes first: this is what serves where it cannot.
unsigned primary_language(std::string_view code);

// The token that speaks `wanted` (an LCID, or a primary language alone): its index in `tokens`, -1 when
// none does. A voice whose own language is the very one wanted comes first, then one whose own
// language is of the same primary language (a British voice serves "en" when no American one is there),
// then one that names it among its other languages, exactly, then by its primary language. Among voices
// that match alike: the default voice, then SAPI 5's own before the OneCore ones, then the first listed.
int choose_voice(const std::vector<VoiceToken>& tokens, unsigned wanted);

}  // namespace bgi::platform::speech

#endif
