// voice_token.cpp — which of the system's voices speaks the game's language (voice_token.h).
#include "voice_token.h"

#include <algorithm>
#include <cctype>

namespace bgi::platform::speech {
namespace {

constexpr unsigned primary_mask = 0x3FF;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How well a token's languages serve `wanted`: 0 best, 4 not at all.
int rank(const std::vector<unsigned>& languages, unsigned wanted) {
    int best = 4;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const unsigned l = languages[i];
        const int later = i == 0 ? 0 : 2;
        if (l == wanted) best = std::min(best, later);
        else if ((l & primary_mask) == (wanted & primary_mask)) best = std::min(best, later + 1);
    }
    return best;
}

}  // namespace

std::vector<unsigned> languages_of(std::string_view attribute) {
    std::vector<unsigned> out;
    std::size_t i = 0;
    while (i <= attribute.size()) {
        std::size_t end = attribute.find(';', i);
        if (end == std::string_view::npos) end = attribute.size();
        std::string_view piece = attribute.substr(i, end - i);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        // An LCID is 32 bits, of which a language uses the low 20 (sort order and language): more digits
        // are no LCID.
        unsigned value = 0;
        bool good = !piece.empty() && piece.size() <= 8;
        for (char c : piece) {
            const int d = hex_digit(c);
            if (d < 0) {
                good = false;
                break;
            }
            value = value * 16 + static_cast<unsigned>(d);
        }
        if (good && (value & primary_mask) != 0) out.push_back(value);
        i = end + 1;
    }
    return out;
}

unsigned primary_language(std::string_view code) {
    const std::size_t end = code.find_first_of("-_");
    std::string language;
    for (char c : code.substr(0, end)) language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The catalogs' languages, and the languages of the countries around them.
    static const struct {
        const char* code;
        unsigned id;
    } known[] = {{"ro", 0x18}, {"en", 0x09}, {"hu", 0x0E}, {"uk", 0x22}, {"de", 0x07}, {"fr", 0x0C},
                 {"ru", 0x19}, {"pl", 0x15}, {"sk", 0x1B}, {"bg", 0x02}, {"sr", 0x1A}};
    for (const auto& k : known)
        if (language == k.code) return k.id;
    return 0;
}

int choose_voice(const std::vector<VoiceToken>& tokens, unsigned wanted) {
    if ((wanted & primary_mask) == 0) return -1;
    int chosen = -1;
    // Lower is better: the match, then the default voice, then SAPI 5's own.
    auto order = [&](const VoiceToken& t) {
        return rank(languages_of(t.language), wanted) * 4 + (t.is_default ? 0 : 2) + (t.source == Source::sapi ? 0 : 1);
    };
    int best = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (rank(languages_of(tokens[i].language), wanted) == 4) continue;
        const int o = order(tokens[i]);
        if (chosen < 0 || o < best) chosen = static_cast<int>(i), best = o;
    }
    return chosen;
}

}  // namespace bgi::platform::speech
