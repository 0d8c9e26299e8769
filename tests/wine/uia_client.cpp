// uia_client — reads pisica's window as a screen reader's UI Automation client does, from a process of
// its own, for the Wine test (uia_under_wine.sh): it finds the window, takes its element
// (UiaNodeFromHandle), and at each wait of the game prints what the element says: its Name,
// ControlType, LiveSetting and FullDescription (the current screen's words, one a line). Between two
// waits it types one key into the window, as a character message, and reads again until the
// description has changed. After the last key the window must leave.
//
// Usage: uia_client KEY...   each KEY the decimal value of a byte the keyboard types (49 is "1")
// Prints, at each wait: "wait", "name NAME", "control type N", "live setting N", then "= LINE" for each
// line of the description (UTF-8). Status 0 when every wait was read and the window left after the last
// key; 1, with the reason on standard error, otherwise.
//
// uiautomationcore has no import library in mingw-w64: its calls are found at run time.
#include <windows.h>
#include <uiautomationclient.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

DECLARE_HANDLE(HUIANODE);
HRESULT(WINAPI* node_from_handle)(HWND, HUIANODE*);
HRESULT(WINAPI* property_value)(HUIANODE, PROPERTYID, VARIANT*);

std::string utf8(const wchar_t* w, int n) {
    std::string s(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), static_cast<int>(s.size()), nullptr, nullptr);
    return s;
}

// A property as text: a string as it is, a number in decimal; "?" for anything else or a failure.
std::string property(HUIANODE node, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(property_value(node, id, &v))) return "?";
    std::string s = "?";
    if (v.vt == VT_BSTR && v.bstrVal) s = utf8(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)));
    if (v.vt == VT_BSTR && !v.bstrVal) s.clear();
    if (v.vt == VT_I4) s = std::to_string(v.lVal);
    VariantClear(&v);
    return s;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "uia_client: %s\n", what);
    std::exit(1);
}

// The description, once it differs from `before`, within 20 s.
std::string description_after(HUIANODE node, const std::string& before) {
    for (int i = 0; i < 1000; ++i) {
        std::string now = property(node, UIA_FullDescriptionPropertyId);
        if (now != before && now != "?") return now;
        Sleep(20);
    }
    fail("the window's description did not change within 20 s");
}

void print_wait(HUIANODE node, const std::string& words) {
    std::string out = "wait\nname " + property(node, UIA_NamePropertyId) + "\ncontrol type " +
                      property(node, UIA_ControlTypePropertyId) + "\nlive setting " +
                      property(node, UIA_LiveSettingPropertyId) + "\n= ";
    for (char c : words) out += c == '\n' ? std::string("\n= ") : std::string(1, c);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: uia_client KEY...");
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    node_from_handle = reinterpret_cast<decltype(node_from_handle)>(
        reinterpret_cast<void (*)()>(GetProcAddress(core, "UiaNodeFromHandle")));
    property_value = reinterpret_cast<decltype(property_value)>(
        reinterpret_cast<void (*)()>(GetProcAddress(core, "UiaGetPropertyValue")));
    if (!node_from_handle || !property_value) fail("uiautomationcore.dll lacks UiaNodeFromHandle or UiaGetPropertyValue");
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    HWND window = nullptr;
    for (int i = 0; i < 1500 && !window; ++i) {
        window = FindWindowW(L"pisica", nullptr);
        if (!window) Sleep(20);
    }
    if (!window) fail("no window of class pisica within 30 s");
    HUIANODE node = nullptr;
    if (FAILED(node_from_handle(window, &node)) || !node) fail("the window gives no element");

    std::string words = description_after(node, "");
    print_wait(node, words);
    for (int k = 1; k < argc; ++k) {
        const int byte = std::atoi(argv[k]);
        if (byte <= 0 || byte > 255) fail("a key is a byte's value, 1 to 255");
        PostMessageW(window, WM_CHAR, static_cast<WPARAM>(byte), 1);
        if (k + 1 == argc) break;  // the last key ends the game
        words = description_after(node, words);
        print_wait(node, words);
    }
    for (int i = 0; i < 500 && IsWindow(window); ++i) Sleep(20);
    if (IsWindow(window)) fail("the window is still there 10 s after the last key");
    return 0;
}
