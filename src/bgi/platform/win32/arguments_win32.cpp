// arguments_win32.cpp — the program's arguments and the files they name, on Windows (arguments.h). Part
// of the Win32 backend (platform_win32.cpp).
//
// The arguments come from the wide command line, split as the C runtime splits it, and go to the game as
// UTF-8 (utf8.h): main's own argv is in the ANSI code page, which loses letters. A file they name is opened
// by its wide name (the wchar_t overload that mingw-w64's libstdc++ and MSVC give file streams;
// std::filesystem::path would do the same at some 40 KB more).
#include <string>
#include <vector>

#include "arguments.h"
#include "platform_win32.h"
#include "utf8.h"

namespace bgi {
namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The command line's arguments after the program's name, split as the C runtime splits them: blanks
// part them, except between double quotes; 2n backslashes before a quote are n backslashes and the quote
// opens or closes, 2n + 1 are n backslashes and a quote; a doubled quote inside quotes is one quote.
std::vector<std::wstring> split(const wchar_t* p) {
    // The program's name: up to the next quote when it starts with one, else up to a blank.
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && !blank(*p)) ++p;
    }
    std::vector<std::wstring> words;
    for (;;) {
        while (blank(*p)) ++p;
        if (!*p) return words;
        std::wstring word;
        bool quoted = false;
        while (*p && (quoted || !blank(*p))) {
            if (*p == L'\\') {
                std::size_t n = 0;
                while (p[n] == L'\\') ++n;
                word.append(p[n] == L'"' ? n / 2 : n, L'\\');
                p += n;
                if (*p == L'"' && n % 2) word += *p++;
            } else if (*p == L'"') {
                if (quoted && p[1] == L'"') {
                    word += L'"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                word += *p++;
            }
        }
        words.push_back(word);
    }
}

}  // namespace

void open_file(std::ifstream& file, const std::string& name) { file.open(utf8::wide(name).c_str()); }

std::vector<std::string> arguments(int, char**) {
    platform::utf8_console();  // the first thing the program does, before it writes anything
    std::vector<std::string> result;
    for (const std::wstring& word : split(GetCommandLineW())) result.push_back(utf8::narrow(word));
    return result;
}

}  // namespace bgi
