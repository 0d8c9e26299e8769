/*
 * Turns UTF-8 into characters and back, and to and from wide strings, accepting any bytes. next
 * does all the decoding, and length, valid and wide loop over it; append does the encoding for
 * valid and narrow. Each call of next moves the caller's index on by at least one byte, which is
 * what ends those loops.
 */
#include "utf8.h"

namespace bgi::utf8 {

// On any failure only the lead byte is consumed, and the bytes after it are read afresh: E2 82 41
// gives U+00E2, U+0082 and 'A'.
char32_t next(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = lead;
    char32_t least = 0;
    // C0 and C1 could start only overlong forms, so they count as stray.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    }
    // i + extra is the index of the sequence's last byte, which must exist before the loop reads
    // it.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return lead;  // ASCII, or a stray byte: its Latin-1 character
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        // C3 A9: 3 shifted by six bits is C0, and 29 from the second byte makes E9.
        c = (c << 6) | (b & 0x3F);
    }
    // Well-formed bits can still be refused: E0 80 80 decodes to 0, below the least for three
    // bytes.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return lead;
    }
    i += 1 + extra;
    return c;
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) next(s, i);
    return n;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string valid(std::string_view s) {
    std::string out;
    // Only a first estimate, as a stray byte grows to two: a lone E9 becomes C3 A9.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) append(out, next(s, i));
    return out;
}

std::wstring wide(std::string_view s) {
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = next(s, i);
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            // U+1F600 less 0x10000 is F600, which splits into D83D and DE00.
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

std::string narrow(std::wstring_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = static_cast<char32_t>(s[i]);
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDFFF) {
            // At the end of the string low is 0, which fails the test below, so a trailing high
            // half counts as lone.
            const char32_t low = i + 1 < s.size() ? static_cast<char32_t>(s[i + 1]) : 0;
            if (c <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        append(out, c);
    }
    return out;
}

}  // namespace bgi::utf8
