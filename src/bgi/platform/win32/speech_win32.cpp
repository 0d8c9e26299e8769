// speech_win32.cpp — the game's voice on Windows (voice.h): F2 and F3's voice, over SAPI 5's ISpVoice.
// Part of the Win32 backend (platform_win32.cpp).
//
// Nothing is loaded before the voice first comes on: then ole32.dll is loaded from the system's folder
// (the program imports no COM), and the system's voice is made, the one of the game's language where the
// system has one (a voice token whose Language attribute holds the language's LCID), else its default
// voice. It speaks a little slower than the voice's own rate, at some 80 % of it: SAPI's rates go from -10
// (a third of the default speed) to 10 (three times it), each step a tenth of the way, so two steps down
// are 3^(-0.2), 80.3 %. Each text is queued (SPF_ASYNC), never read as markup; what is still said is
// purged by a hush (SPF_PURGEBEFORESPEAK). Speaking never blocks the game's thread: SAPI speaks on its
// own.
//
// What the voice has to tell the player (no voice for the language, or none at all) goes to standard
// error as "pisica: ...". A program started from Explorer or the Start menu has let its console go, and
// no one reads that line: then it is shown once more, once, in a message box. A line read at a command
// prompt, or written to a file or a pipe by whoever started the program, shows no box, which would stop a
// script's game until someone pressed OK.
#include <ole2.h>
#include <sapi.h>

#include <cstdio>
#include <string>

#include "core.h"
#include "listener.h"
#include "platform_win32.h"
#include "utf8.h"
#include "voice.h"

namespace bgi::platform::speech {
namespace {

constexpr CLSID voice_class = {0x96749377, 0x3391, 0x11d2, {0x9e, 0xe3, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};
constexpr CLSID category_class = {0xa910187f, 0x0c7a, 0x45ac, {0x92, 0xcc, 0x59, 0xed, 0xaf, 0xb7, 0x7b, 0x53}};

// The language's LCID as a voice token's Language attribute writes it; null for another language.
const wchar_t* lcid(const std::string& language) {
    const struct {
        const char* code;
        const wchar_t* lcid;
    } known[] = {{"ro", L"Language=418"}, {"en", L"Language=409"}, {"hu", L"Language=40E"}, {"uk", L"Language=422"}};
    for (const auto& k : known)
        if (language == k.code) return k.lcid;
    return nullptr;
}

std::string code(HRESULT h) {
    char s[32];
    std::snprintf(s, sizeof s, "SAPI 5: 0x%08lX", static_cast<unsigned long>(h));
    return s;
}

class Sapi final : public Speaker {
public:
    bool start(const std::string& language, std::string& why, bool& no_voice) override {
        const HMODULE ole = system_library(L"ole32.dll");
        const auto initialize = from<HRESULT(WINAPI*)(void*, DWORD)>(ole, "CoInitializeEx");
        const auto create = from<HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**)>(ole, "CoCreateInstance");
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
        no_voice = !choose(create, voice, language);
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

    std::string failure() override {
        std::string why;
        why.swap(failure_);
        return why;
    }

private:
    static bool fail(HRESULT h, std::string& why) {
        why = code(h);
        return false;
    }

    // The voice of the language, where the system has one.
    static bool choose(HRESULT(WINAPI* create)(REFCLSID, IUnknown*, DWORD, REFIID, void**), ISpVoice* voice,
                       const std::string& language) {
        const wchar_t* wanted = lcid(language);
        if (!wanted) return language.empty();
        ISpObjectTokenCategory* category = nullptr;
        if (FAILED(create(category_class, nullptr, CLSCTX_ALL, __uuidof(ISpObjectTokenCategory),
                          reinterpret_cast<void**>(&category))))
            return false;
        bool found = false;
        IEnumSpObjectTokens* tokens = nullptr;
        if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) && SUCCEEDED(category->EnumTokens(wanted, nullptr, &tokens)) &&
            tokens) {
            ISpObjectToken* token = nullptr;
            if (tokens->Next(1, &token, nullptr) == S_OK && token) {
                found = SUCCEEDED(voice->SetVoice(token));
                token->Release();
            }
            tokens->Release();
        }
        category->Release();
        return found;
    }

    void check(HRESULT h) {
        if (FAILED(h) && !failed_) {
            failed_ = true;
            failure_ = code(h);
        }
    }

    // Made at the first start and kept: the process' end takes it with what it still says.
    ISpVoice* voice_ = nullptr;
    std::string failure_;
    bool failed_ = false;
};

HWND window = nullptr;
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

void tell(const std::string& message) {
    std::fprintf(stderr, "pisica: %s\n", message.c_str());
    std::fflush(stderr);
    static bool shown = false;
    if (shown || standard_error_read()) return;
    shown = true;
    MessageBoxW(window, utf8::wide(message).c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Made at the first use, never freed: nothing of it is let go while the program ends.
Sapi& sapi() {
    static Sapi* s = new Sapi;
    return *s;
}
bool voice_made = false;
Voice& voice() {
    static Voice* v = new Voice(sapi(), tell);
    voice_made = true;
    return *v;
}

// A screen reader running as the voice comes on: the voice says so, once.
void look_for_screen_reader() {
    BOOL reader = FALSE;
    if (voice().on() && SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0) && reader) listen::screen_reader();
}

}  // namespace

void opened(HWND w, const std::wstring& t) {
    window = w;
    title = t;
    if (!voice_at_start()) return;
    voice().opened();
    look_for_screen_reader();
}

void toggle() {
    voice().toggle();
    look_for_screen_reader();
}

void screen_reader_changed() { look_for_screen_reader(); }

void closed() { window = nullptr; }

void say_now(const std::string& words) {
    if (!voice_made || !voice().on()) return;
    sapi().hush();
    sapi().say(spoken(words));
}

}  // namespace bgi::platform::speech
