// speech_win32.cpp — the game's voice on Windows (voice.h): F2 and F3's voice, over SAPI 5's ISpVoice.
// Part of the Win32 backend (platform_win32.cpp).
//
// Nothing is loaded before the voice first comes on: then ole32.dll is loaded from the system's folder
// (the program imports no COM), and the system's voice is made. It takes the voice of the game's
// language where the system has one (voice_token.h chooses, by the tokens' Language attribute against
// the language's LCID), looked for among SAPI 5's own voices and among those that the system's speech
// settings install (the OneCore voices, whose tokens SAPI 5 takes too but does not list with its own);
// else its default voice. It speaks a little slower than the voice's own rate, at some 80 % of it:
// SAPI's rates go from -10 (a third of the default speed) to 10 (three times it), each step a tenth of
// the way, so two steps down are 3^(-0.2), 80.3 %. Each text is queued (SPF_ASYNC), never read as
// markup; what is still said is purged by a hush (SPF_PURGEBEFORESPEAK). Speaking never blocks the
// game's thread: SAPI speaks on its own. When the window goes, by closegraph or by the player, what is
// still said is purged and the voice let go, before the process ends; and so at exit() too.
//
// What the voice has to tell the player (no voice for the language, or none at all) goes to standard
// error as "pisica: ...". A program started from Explorer or the Start menu has let its console go, and
// no one reads that line: then it is shown once more, once, in a message box of its own thread, which
// stands beside the game while the game plays on (a parent sees it; the game never waits for its OK). A
// line read at a command prompt, or written to a file or a pipe by whoever started the program, shows
// no box.
#include <ole2.h>
#include <sapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core.h"
#include "listener.h"
#include "platform_win32.h"
#include "utf8.h"
#include "voice.h"
#include "voice_token.h"

namespace bgi::platform::speech {
namespace {

constexpr CLSID voice_class = {0x96749377, 0x3391, 0x11d2, {0x9e, 0xe3, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};
constexpr CLSID category_class = {0xa910187f, 0x0c7a, 0x45ac, {0x92, 0xcc, 0x59, 0xed, 0xaf, 0xb7, 0x7b, 0x53}};

using Create = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using Free = void(WINAPI*)(void*);

// The voices that the system's speech settings install, as a token category of SAPI 5's.
const wchar_t* const onecore_voices = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices";

// The LCID of a catalog's code, as the system knows it; a primary language alone where it does not
// (voice_token.h); 0 for none.
unsigned lcid_of(const std::string& language) {
    if (language.empty()) return 0;
    const auto to_lcid = from<LCID(WINAPI*)(LPCWSTR, DWORD)>(GetModuleHandleW(L"kernel32.dll"), "LocaleNameToLCID");
    if (to_lcid) {
        std::wstring name = utf8::wide(language);
        for (wchar_t& c : name)
            if (c == L'_') c = L'-';
        // A name the system knows but gives no LCID of its own (0x1000 and such) has no language bits.
        if (const LCID l = to_lcid(name.c_str(), 0); (l & 0x3FF) != 0) return l;
    }
    return primary_language(language);
}

// A string that SAPI made (CoTaskMemAlloc) as UTF-8, and let go.
std::string taken(wchar_t* w, Free free) {
    if (!w) return {};
    std::string s = utf8::narrow(w);
    if (free) free(w);
    return s;
}

std::string id_of(ISpObjectToken* token, Free free) {
    wchar_t* id = nullptr;
    return SUCCEEDED(token->GetId(&id)) ? taken(id, free) : std::string();
}

std::string language_of(ISpObjectToken* token, Free free) {
    ISpDataKey* attributes = nullptr;
    if (FAILED(token->OpenKey(L"Attributes", &attributes)) || !attributes) return {};
    wchar_t* value = nullptr;
    std::string language;
    if (SUCCEEDED(attributes->GetStringValue(L"Language", &value))) language = taken(value, free);
    attributes->Release();
    return language;
}

bool same_id(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Every voice of a category, a row for the choice and its token beside it (each to be released). A
// category that is not there (no OneCore voices, or a system older than them) adds none.
void gather(Create create, Free free, const wchar_t* category_id, Source source, std::vector<VoiceToken>& rows,
            std::vector<ISpObjectToken*>& tokens) {
    ISpObjectTokenCategory* category = nullptr;
    if (FAILED(create(category_class, nullptr, CLSCTX_ALL, __uuidof(ISpObjectTokenCategory),
                      reinterpret_cast<void**>(&category))) ||
        !category)
        return;
    IEnumSpObjectTokens* each = nullptr;
    if (SUCCEEDED(category->SetId(category_id, FALSE)) && SUCCEEDED(category->EnumTokens(nullptr, nullptr, &each)) &&
        each) {
        ISpObjectToken* token = nullptr;
        // A bound, for a registry that lists voices without end.
        while (tokens.size() < 1000 && each->Next(1, &token, nullptr) == S_OK && token) {
            rows.push_back({id_of(token, free), language_of(token, free), source});
            tokens.push_back(token);
            token = nullptr;
        }
        each->Release();
    }
    category->Release();
}

std::string code(HRESULT h) {
    char s[32];
    std::snprintf(s, sizeof s, "SAPI 5: 0x%08lX", static_cast<unsigned long>(h));
    return s;
}

class Sapi final : public Speaker {
public:
    // SAPI answers at once: the answer waits for the voice to ask for it.
    void start(const std::string& language) override {
        std::string why;
        bool no_voice = false;
        failure_.clear();
        failed_ = false;
        if (!open(language, why, no_voice)) answer_ = {Answer::failed, why};
        else answer_ = {no_voice ? Answer::no_voice : Answer::ready, {}};
    }

    Answer answer() override {
        if (answer_.kind != Answer::none) return std::exchange(answer_, Answer{});
        if (failure_.empty()) return {};
        return {Answer::failed, std::exchange(failure_, std::string())};
    }

    // The window goes: what is still said, and what waits to be, is purged (at once: a purge of nothing,
    // not queued), and the voice is let go. Nothing is said from then on.
    void end() override {
        if (!voice_) return;
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        voice_->Release();
        voice_ = nullptr;
    }

private:
    bool open(const std::string& language, std::string& why, bool& no_voice) {
        if (voice_) return true;
        const HMODULE ole = system_library(L"ole32.dll");
        const auto initialize = from<HRESULT(WINAPI*)(void*, DWORD)>(ole, "CoInitializeEx");
        const auto create = from<Create>(ole, "CoCreateInstance");
        const auto free = from<Free>(ole, "CoTaskMemFree");
        if (!initialize || !create) {
            why = "ole32.dll";
            return false;
        }
        // The window's thread, which pumps its messages: a single-threaded apartment, unless the program
        // made it another.
        const HRESULT init = initialize(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(init) && init != RPC_E_CHANGED_MODE) return fail(init, why);
        ISpVoice* voice = nullptr;
        if (HRESULT h = create(voice_class, nullptr, CLSCTX_ALL, __uuidof(ISpVoice), reinterpret_cast<void**>(&voice));
            FAILED(h))
            return fail(h, why);
        no_voice = !choose(create, free, voice, language);
        // A voice there is, or speech cannot be had: the default one when the language has none.
        ISpObjectToken* token = nullptr;
        if (HRESULT h = voice->GetVoice(&token); FAILED(h) || !token) {
            voice->Release();
            return fail(FAILED(h) ? h : E_FAIL, why);
        }
        token->Release();
        long rate = 0;
        if (SUCCEEDED(voice->GetRate(&rate))) voice->SetRate(rate - 2 < -10 ? -10 : rate - 2);
        // And it speaks: a purge of nothing asks the engine as a text would, so that one that cannot
        // speak (Wine's, whose Speak is a stub) is told once, as speech that cannot be had, before any
        // word of no voice for the language.
        if (HRESULT h = voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); FAILED(h)) {
            voice->Release();
            return fail(h, why);
        }
        voice_ = voice;
        return true;
    }

    void say(const std::string& text) override {
        if (!voice_) return;
        const std::wstring w = utf8::wide(text);
        check(voice_->Speak(w.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr));
    }

    void hush() override {
        if (voice_) check(voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr));
    }

    // Everything queued has been said (a wait of no time: S_FALSE while the voice still speaks).
    bool said_all() override { return !voice_ || voice_->WaitUntilDone(0) == S_OK; }


    static bool fail(HRESULT h, std::string& why) {
        why = code(h);
        return false;
    }

    // The voice of the language, where the system has one: the best of SAPI 5's and the OneCore voices
    // that SAPI 5 takes (one that it refuses gives way to the next best).
    static bool choose(Create create, Free free, ISpVoice* voice, const std::string& language) {
        const unsigned wanted = lcid_of(language);
        if (!wanted) return language.empty();
        std::string default_id;
        if (ISpObjectToken* token = nullptr; SUCCEEDED(voice->GetVoice(&token)) && token) {
            default_id = id_of(token, free);
            token->Release();
        }
        std::vector<VoiceToken> rows;
        std::vector<ISpObjectToken*> tokens;
        gather(create, free, SPCAT_VOICES, Source::sapi, rows, tokens);
        gather(create, free, onecore_voices, Source::onecore, rows, tokens);
        for (VoiceToken& row : rows) row.is_default = !default_id.empty() && same_id(row.id, default_id);
        bool found = false;
        for (int i = choose_voice(rows, wanted); i >= 0 && !found; i = choose_voice(rows, wanted)) {
            const auto at = static_cast<std::size_t>(i);
            found = SUCCEEDED(voice->SetVoice(tokens[at]));
            rows[at].language.clear();
        }
        for (ISpObjectToken* token : tokens) token->Release();
        return found;
    }

    void check(HRESULT h) {
        if (FAILED(h) && !failed_) {
            failed_ = true;
            failure_ = code(h);
        }
    }

    // Made at the start, let go at the end.
    ISpVoice* voice_ = nullptr;
    Answer answer_;
    std::string failure_;
    bool failed_ = false;
};

std::wstring title;

// Whether someone reads standard error: a console the program shares with the prompt that started it, or
// a file or a pipe that it was sent to.
bool standard_error_read() {
    const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (!h || h == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(h);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) return true;
    return type == FILE_TYPE_CHAR && !console_released();
}

// A message box on a thread of its own, owned by no window: the game's window neither waits for it nor
// is disabled behind it. The thread ends with its OK, or with the process.
struct Notice {
    std::wstring text, title;
};

DWORD WINAPI show(void* what) {
    const std::unique_ptr<Notice> notice(static_cast<Notice*>(what));
    MessageBoxW(nullptr, notice->text.c_str(), notice->title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

}  // namespace

void tell(const std::string& message) {
    std::fprintf(stderr, "pisica: %s\n", message.c_str());
    std::fflush(stderr);
    static bool shown = false;
    if (shown || standard_error_read()) return;
    shown = true;
    auto* notice = new Notice{utf8::wide(message), title};
    if (HANDLE thread = CreateThread(nullptr, 0, show, notice, 0, nullptr)) CloseHandle(thread);
    else delete notice;
}

Speaker& speaker() {
    // Made at the first use, never freed: nothing of it is let go while the program ends.
    static Sapi* sapi = new Sapi;
    return *sapi;
}

void opened(HWND, const std::wstring& t) { title = t; }

}  // namespace bgi::platform::speech
