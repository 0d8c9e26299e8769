// platform_win32_uia.cpp — the Win32 window's screen for a screen reader (NVDA, JAWS, Narrator), through
// UI Automation. Part of the Win32 backend (platform_win32.cpp); Windows only.
//
// The window answers WM_GETOBJECT with a provider for its client area: a Document, named as the program
// named its screen (words.h), a polite live region, whose FullDescription is the current screen's words
// as a listener hears them (core.h), one line a text, and whose text pattern holds the transcript: each
// wait's words appended below the earlier ones, one line a text, the earlier screens kept above the
// current one. Only the current screen is on the window: the visible range and the bounding rectangles
// are there. The caret (an empty selection) stands where the line to answer begins (text_range.h's
// caret), so that a braille display shows that line after each key. At each wait that brought words,
// while clients listen, the provider raises LiveRegionChanged and the text's change, then the selection's
// change (the caret moved, after the text, as a terminal moves it), and where the system has it (Windows
// 10 1709 on) a notification that carries the new words.
//
// A program that no client asks pays nothing: uiautomationcore.dll and oleaut32.dll are loaded from the
// system's folder at the first request (mingw-w64 has no import library for the first, and the program
// imports neither), and no word is copied before it. The first request takes the current screen whole.
//
// Threads: UI Automation calls the provider from threads of its own. The game's thread writes the words
// as it waits, under an exclusive lock; each call of the provider reads them under a shared one and
// copies what it answers. A range guards its own endpoints with a lock of its own, taken after the
// screen's (two ranges' in the order of their addresses). Nothing that may need the window's thread runs
// under a lock, since that thread may be waiting for the screen's: the window is copied out first. No
// event is raised under the lock: raising one may call back into the provider. The provider, its text
// pattern and what they show live as long as the process, and are never freed; once the window is
// closed they answer that the element is not available. A range is the client's, counted.
#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <algorithm>
#include <functional>
#include <new>

#include "core.h"
#include "listener.h"
#include "platform_win32.h"
#include "text_range.h"
#include "text_units.h"
#include "transcript.h"
#include "utf8.h"

#undef FindText  // windows.h's name for FindTextA (the common dialog), not the range's method

namespace bgi::platform::uia {
namespace {

// What the headers of mingw-w64 lack (their uiautomationcoreapi.h is C only): a few identifiers, and the
// text pattern's two interfaces.
constexpr long root_object = -25;  // UiaRootObjectId
constexpr HRESULT not_available = static_cast<HRESULT>(0x80040201), invalid_operation = static_cast<HRESULT>(0x80131509);
constexpr CONTROLTYPEID document_control = 50030;
constexpr int live_polite = 1;
constexpr EVENTID live_region_changed = 20024;
constexpr EVENTID text_changed = 20015, text_selection_changed = 20014;
constexpr TEXTATTRIBUTEID read_only_attribute = 40015;
constexpr int notification_other = 4, notification_important_all = 0;

enum Endpoint { endpoint_start, endpoint_end };
struct UiaPoint {
    double x, y;
};

struct ITextRangeProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* other, BOOL* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(Endpoint mine, ITextRangeProvider* other, Endpoint theirs,
                                                       int* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(units::Unit unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID id, VARIANT value, BOOL backward,
                                                    ITextRangeProvider** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignore_case, ITextRangeProvider** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID id, VARIANT* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(units::Unit unit, int count, int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(Endpoint endpoint, units::Unit unit, int count, int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(Endpoint endpoint, ITextRangeProvider* other,
                                                          Endpoint theirs) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL align_to_top) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) = 0;
};
constexpr IID iid_text_range = {0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};

struct ITextProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child, ITextRangeProvider** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) = 0;
};
constexpr IID iid_text_provider = {0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
// Our own ranges answer this with themselves: a range handed back by a client is known to be ours.
constexpr IID iid_own_range = {0x6b1e5c2a, 0x7d4f, 0x4e0b, {0x9a, 0x31, 0x52, 0x8c, 0x0d, 0x6e, 0x41, 0x17}};

// The system's calls, found at the first request.
struct Api {
    LRESULT(WINAPI* return_provider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    HRESULT(WINAPI* host_provider)(HWND, IRawElementProviderSimple**);
    HRESULT(WINAPI* raise_event)(IRawElementProviderSimple*, EVENTID);
    BOOL(WINAPI* clients_listening)();
    HRESULT(WINAPI* not_supported)(IUnknown**);
    HRESULT(WINAPI* raise_notification)(IRawElementProviderSimple*, int, int, BSTR, BSTR);  // null before 1709
    BSTR(WINAPI* string)(const OLECHAR*, UINT);
    void(WINAPI* free_string)(BSTR);
    SAFEARRAY*(WINAPI* array)(VARTYPE, LONG, ULONG);
    HRESULT(WINAPI* put)(SAFEARRAY*, LONG*, void*);
};
Api api;

bool load() {
    static int loaded = 0;  // 1 loaded, -1 missing
    if (loaded) return loaded > 0;
    const HMODULE core = system_library(L"uiautomationcore.dll"), ole = system_library(L"oleaut32.dll");
    api.return_provider = from<decltype(api.return_provider)>(core, "UiaReturnRawElementProvider");
    api.host_provider = from<decltype(api.host_provider)>(core, "UiaHostProviderFromHwnd");
    api.raise_event = from<decltype(api.raise_event)>(core, "UiaRaiseAutomationEvent");
    api.clients_listening = from<decltype(api.clients_listening)>(core, "UiaClientsAreListening");
    api.not_supported = from<decltype(api.not_supported)>(core, "UiaGetReservedNotSupportedValue");
    api.raise_notification = from<decltype(api.raise_notification)>(core, "UiaRaiseNotificationEvent");
    api.string = from<decltype(api.string)>(ole, "SysAllocStringLen");
    api.free_string = from<decltype(api.free_string)>(ole, "SysFreeString");
    api.array = from<decltype(api.array)>(ole, "SafeArrayCreateVector");
    api.put = from<decltype(api.put)>(ole, "SafeArrayPutElement");
    const bool all = api.return_provider && api.host_provider && api.raise_event && api.clients_listening &&
                     api.not_supported && api.string && api.free_string && api.array && api.put;
    loaded = all ? 1 : -1;
    return all;
}

// What the provider shows: written by the game's thread, read by UI Automation's. It is made once and
// never freed, so that a client's thread still calling in as the program ends finds it there; the
// provider and its text pattern, which hold nothing, are never freed either.
struct Screen {
    SRWLOCK lock = SRWLOCK_INIT;
    HWND window = nullptr;           // none once it is closed: everything answers "not available"
    std::wstring name;
    Transcript words;                // every screen's words, one line a text
};
Screen& screen = *new Screen;
bool listening = false;  // a client came: the words are kept from then on (the game's thread only)

struct Reading {
    Reading() { AcquireSRWLockShared(&screen.lock); }
    ~Reading() { ReleaseSRWLockShared(&screen.lock); }
};
struct Writing {
    Writing() { AcquireSRWLockExclusive(&screen.lock); }
    ~Writing() { ReleaseSRWLockExclusive(&screen.lock); }
};
// A range's own lock, or two ranges' (one when they are the same), the lower address first. Taken after
// the screen's, never before it.
struct Holding {
    SRWLOCK *first, *second;
    Holding(SRWLOCK& a, SRWLOCK& b)
        : first(std::less<SRWLOCK*>()(&a, &b) ? &a : &b),
          second(&a == &b ? nullptr : first == &a ? &b : &a) {
        AcquireSRWLockExclusive(first);
        if (second) AcquireSRWLockExclusive(second);
    }
    explicit Holding(SRWLOCK& a) : Holding(a, a) {}
    ~Holding() {
        if (second) ReleaseSRWLockExclusive(second);
        ReleaseSRWLockExclusive(first);
    }
};

HRESULT string_out(const std::wstring& s, BSTR* out) {
    *out = api.string(s.data(), static_cast<UINT>(s.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

class Provider;
extern Provider provider;

HRESULT ranges_out(ITextRangeProvider* range, SAFEARRAY** out);

// A range of the transcript: its logic is TextRange's (text_range.h); this hands it to the clients.
class Range final : public ITextRangeProvider {
public:
    explicit Range(TextRange range) : range_(range) {}

    static HRESULT make(TextRange range, ITextRangeProvider** out) {
        *out = new (std::nothrow) Range(range);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == iid_text_range || iid == iid_own_range) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** out) override {
        TextRange copy;
        {
            Holding h(lock_);
            copy = range_;
        }
        return make(copy, out);
    }
    HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* other, BOOL* out) override {
        Range* o = own(other);
        if (!o) return E_INVALIDARG;
        Holding h(lock_, o->lock_);
        *out = o->range_ == range_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CompareEndpoints(Endpoint mine, ITextRangeProvider* other, Endpoint theirs,
                                               int* out) override {
        Range* o = own(other);
        if (!o) return E_INVALIDARG;
        Holding h(lock_, o->lock_);
        *out = range_.compare(point(mine), o->range_, point(theirs));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(units::Unit unit) override {
        Reading r;
        if (!screen.window) return not_available;
        Holding h(lock_);
        range_.expand(screen.words, unit);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID, VARIANT, BOOL, ITextRangeProvider** out) override {
        *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignore_case, ITextRangeProvider** out) override {
        *out = nullptr;
        TextRange found;
        bool there;
        {
            Reading r;
            if (!screen.window) return not_available;
            Holding h(lock_);
            there = range_.find(screen.words, text ? text : L"", backward, ignore_case, found);
        }
        return there ? make(found, out) : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID id, VARIANT* out) override {
        if (id == read_only_attribute) {
            out->vt = VT_BOOL;
            out->boolVal = VARIANT_TRUE;
            return S_OK;
        }
        out->vt = VT_UNKNOWN;
        return api.not_supported(&out->punkVal);
    }
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) override {
        // The current screen is the window's client area; the earlier ones are off the window. The window
        // is asked with no lock held: the game's thread may be waiting for the screen's.
        HWND window;
        {
            Reading r;
            if (!screen.window) return not_available;
            Holding h(lock_);
            window = range_.shown(screen.words) ? screen.window : nullptr;
        }
        RECT area{0, 0, 0, 0};
        if (window && IsWindowVisible(window) && GetClientRect(window, &area))
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
        const bool some = area.right > area.left && area.bottom > area.top;
        *out = api.array(VT_R8, 0, some ? 4 : 0);
        if (!*out) return E_OUTOFMEMORY;
        double xywh[4] = {double(area.left), double(area.top), double(area.right - area.left), double(area.bottom - area.top)};
        for (LONG i = 0; some && i < 4; ++i) api.put(*out, &i, &xywh[i]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** out) override;
    HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* out) override {
        std::wstring t;
        {
            Reading r;
            if (!screen.window) return not_available;
            Holding h(lock_);
            t = range_.text(screen.words, max_length);
        }
        return string_out(t, out);
    }
    HRESULT STDMETHODCALLTYPE Move(units::Unit unit, int count, int* moved) override {
        Reading r;
        if (!screen.window) return not_available;
        Holding h(lock_);
        *moved = range_.move(screen.words, unit, count);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(Endpoint endpoint, units::Unit unit, int count, int* moved) override {
        Reading r;
        if (!screen.window) return not_available;
        Holding h(lock_);
        *moved = range_.move_endpoint(screen.words, point(endpoint), unit, count);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(Endpoint endpoint, ITextRangeProvider* other, Endpoint theirs) override {
        Range* o = own(other);
        if (!o) return E_INVALIDARG;
        Holding h(lock_, o->lock_);
        range_.move_endpoint_to(point(endpoint), o->range_.at(point(theirs)));
        return S_OK;
    }
    // The text is read, never selected (the window's keys are the game's): Select leaves all as it is, and
    // a selection of several ranges is refused.
    HRESULT STDMETHODCALLTYPE Select() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return invalid_operation; }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return invalid_operation; }
    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) override { return ranges_out(nullptr, out); }

private:
    static Range* own(ITextRangeProvider* other) {
        void* mine = nullptr;
        if (!other || FAILED(other->QueryInterface(iid_own_range, &mine))) return nullptr;
        static_cast<Range*>(mine)->Release();  // the caller holds it meanwhile
        return static_cast<Range*>(mine);
    }
    static TextRange::Endpoint point(Endpoint e) { return e == endpoint_start ? TextRange::start_point : TextRange::end_point; }

    LONG refs_ = 1;
    SRWLOCK lock_ = SRWLOCK_INIT;  // guards range_: clients may share a range between their threads
    TextRange range_;
};

// The text pattern: the transcript, the current screen visible.
class Text final : public ITextProvider {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == iid_text_provider) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // it lives as long as the program
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // The caret stands where the line to answer begins.
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override { return current(true, out); }
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) override { return current(false, out); }
    HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider** out) override {
        *out = nullptr;
        return E_INVALIDARG;  // the screen has no children
    }
    HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint, ITextRangeProvider** out) override {
        *out = nullptr;
        Reading r;
        if (!screen.window) return not_available;
        const std::size_t current = screen.words.screen_start();
        return Range::make({current, current}, out);
    }
    HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** out) override {
        *out = nullptr;
        Reading r;
        if (!screen.window) return not_available;
        return Range::make({0, screen.words.text().size()}, out);
    }
    HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) override {
        *out = 0;  // none
        return S_OK;
    }

private:
    static HRESULT current(bool caret, SAFEARRAY** out) {
        ITextRangeProvider* range = nullptr;
        {
            Reading r;
            if (!screen.window) return not_available;
            const TextRange shown{screen.words.screen_start(), screen.words.text().size()};
            if (HRESULT h = Range::make(caret ? bgi::caret(screen.words) : shown, &range); FAILED(h)) return h;
        }
        const HRESULT h = ranges_out(range, out);
        range->Release();
        return h;
    }
};
Text text;

HRESULT variant_string(const std::wstring& s, VARIANT* out) {
    out->vt = VT_BSTR;
    return string_out(s, &out->bstrVal);
}

// The window's client area: a document that a listener reads, which changes politely.
class Provider final : public IRawElementProviderSimple {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // it lives as long as the program
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
        *out = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID id, IUnknown** out) override {
        *out = nullptr;
        Reading r;
        if (!screen.window) return not_available;
        if (id == UIA_TextPatternId) *out = &text;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* out) override {
        out->vt = VT_EMPTY;
        Reading r;
        if (!screen.window) return not_available;
        switch (id) {
            case UIA_NamePropertyId: return variant_string(screen.name, out);
            case UIA_FullDescriptionPropertyId: return variant_string(screen.words.current_screen(), out);
            case UIA_ControlTypePropertyId:
            case UIA_LiveSettingPropertyId:
                out->vt = VT_I4;
                out->lVal = id == UIA_ControlTypePropertyId ? document_control : live_polite;
                return S_OK;
            case UIA_IsContentElementPropertyId:
            case UIA_IsControlElementPropertyId:
            case UIA_IsKeyboardFocusablePropertyId:
                out->vt = VT_BOOL;
                out->boolVal = VARIANT_TRUE;
                return S_OK;
            default: return S_OK;
        }
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        *out = nullptr;
        HWND window;
        {
            Reading r;
            window = screen.window;
        }
        // With no lock held: the host's provider is the window's, which its own thread may be asked for.
        return window ? api.host_provider(window, out) : not_available;
    }
};
Provider provider;

HRESULT Range::GetEnclosingElement(IRawElementProviderSimple** out) {
    *out = &provider;
    return S_OK;
}

// An array of none or one range, as a client receives ranges.
HRESULT ranges_out(ITextRangeProvider* range, SAFEARRAY** out) {
    *out = api.array(VT_UNKNOWN, 0, range ? 1 : 0);
    if (!*out) return E_OUTOFMEMORY;
    LONG first = 0;
    return range ? api.put(*out, &first, static_cast<IUnknown*>(range)) : S_OK;  // put takes its own reference
}

// The words since the last wait join the transcript; told to the clients when `tell`.
void hear(const News& news, bool tell) {
    std::wstring said;  // what was appended, for the notification
    {
        Writing lock;
        said = screen.words.text().substr(screen.words.add(news));
    }
    if (!tell || !api.clients_listening()) return;
    api.raise_event(&provider, live_region_changed);
    api.raise_event(&provider, text_changed);
    api.raise_event(&provider, text_selection_changed);
    if (api.raise_notification && !said.empty()) {
        said.pop_back();
        const BSTR words = api.string(said.data(), static_cast<UINT>(said.size())), source = api.string(L"pisica", 6);
        if (words && source) api.raise_notification(&provider, notification_other, notification_important_all, words, source);
        api.free_string(words);
        api.free_string(source);
    }
}

// The clients' listener, from the first client on.
struct Clients final : Listener {
    void hear(const News& news) override { uia::hear(news, true); }
};
Clients clients;

}  // namespace

void opened(HWND window, const std::wstring& title) {
    Writing lock;
    screen.window = window;
    screen.name = screen_name().empty() ? title : utf8::wide(screen_name());
    screen.words.clear();
    listening = false;
}

bool answer(WPARAM wparam, LPARAM lparam, LRESULT& result) {
    if (static_cast<long>(lparam) != root_object || !screen.window || !load()) return false;
    if (!listening) {
        // The first client: the screen as it is now, which it reads itself.
        listening = true;
        listen::add(clients);
        hear(listen::catch_up(clients), false);
    }
    result = api.return_provider(screen.window, wparam, lparam, &provider);
    return true;
}

void closing() {
    if (listening) api.return_provider(screen.window, 0, 0, nullptr);  // the clients let the provider go
    listen::remove(clients);
    Writing lock;
    screen.window = nullptr;
    listening = false;
}

}  // namespace bgi::platform::uia
