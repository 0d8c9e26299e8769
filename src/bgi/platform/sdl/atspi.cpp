// atspi.cpp — the desktop's screen reader on Linux: the game's words on the accessibility bus (AT-SPI),
// through ATK objects of the layer's own and ATK's bridge, without any toolkit.
//
// Platform:     Linux desktops with AT-SPI (at-spi2-core), X11 or Wayland; tested with Orca 43.
// Dependencies: none at link time. Only when the desktop asks for a screen reader (a11y_status.h, which
//               asks the session bus through libdbus, and follows it) does the backend start this, and
//               libatk-1.0 (with GLib and GObject) and libatk-bridge-2.0 are loaded, with dlopen.
//               Missing, they are not missed: the game plays on, silent as before. The key table is
//               x11_keys.h's: this file knows nothing of SDL nor of D-Bus.
//
// What a screen reader sees: an application ("pisica"), its frame (the window, by its title) and in it
// the game's screen (core.h's screen_name), an object of role terminal whose text is a transcript: each wait's new words are
// appended, one text a line, and a screen that begins is appended after the ones before, never written
// over them. Orca reads a terminal's insertions as they come, whole lines up to the caret; a text
// rewritten under it would be read mangled when two screens come quickly. Earlier screens lie outside
// the window (their extents), so that reviewing stays on the current one.
//
// The caret: Orca shows the caret's line on a braille display, so the caret stands where the line to
// answer begins (transcript.h: the intro's question, a row's or a column's prompt, the last panel row at
// a pause, the score), and moves there after each insertion, told with text-caret-moved as a terminal
// tells it. Not at once: Orca says an insertion that no key caused (the intro, the score after Escape)
// only when it ends at the caret, and it may come to an insertion seconds late, after others typed
// quickly. So the caret stands at the text's end, after the insertion, until the screen reader has read
// the insertion itself (a line asked for where it begins) and then gone quiet (two ticks of 100 ms
// without a call on the text); with nobody reading for 1.5 s, or after 10 s, it moves all the same. The
// move itself is not said (Orca speaks a caret's move only after a cursor key); the braille display
// shows the new line, from its start.
//
// Orca speaks only the insertions of the object it believes has the focus: the frame is made active
// and emits activate, then the screen becomes focused, once the bridge has had time to register (events
// before that are lost), while the screen is still empty; the words held back until then go in as one
// insertion once Orca has read the object (or a moment after), so that the intro is not heard twice.
//
// Keys: Orca receives them only through AtkUtil's key-event listeners, which the bridge adds. Every
// press and release goes to them before the game sees it; one they take (Orca's review keys) never
// reaches the game, nor the text it would have typed.
//
// A window that closes (closegraph) leaves the application: its frame and screen turn defunct, neither
// showing nor visible, with their state-changes, the frame's deactivate and destroy, and the
// application's children-changed. A window opened after it gets a frame and a screen of its own, its
// transcript begun anew, and is focused as the first one was.
//
// GLib runs on a thread of its own, sleeping in its main loop (no polling); every ATK call is made
// there, the game's thread handing over its words and keys. A key waits for the listeners' answer, at
// most half a second, and so does a close; after a wait that long, the game no longer waits until GLib's
// thread has caught up. The bridge's state is never destroyed, and the program's end (exit, main's
// return) stops the main loop and joins the thread before the static destructors and the libraries' own
// exit handlers run; a window closed by the player ends the program at once (std::_Exit), with none of
// them.
#include "atspi.h"

#include <atk/atk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calls.h"
#include "text_units.h"
#include "transcript.h"
#include "utf8.h"

namespace bgi::atspi {
namespace {

// ---- The libraries, taken at run time: only their headers' types are used at build time.

#define PISICA_ATK_CALLS(X)                                                                            \
    X(g_main_loop_new) X(g_main_loop_run) X(g_main_loop_quit) X(g_idle_add_full) X(g_timeout_add) X(g_strdup) X(g_free)    \
    X(g_type_register_static_simple) X(g_type_add_interface_static) X(g_type_class_ref) X(g_object_new) \
    X(g_object_ref) X(g_signal_emit_by_name) X(atk_object_get_type) X(atk_text_get_type)               \
    X(atk_component_get_type) X(atk_window_get_type) X(atk_util_get_type) X(atk_state_set_new)        \
    X(atk_state_set_add_state) X(atk_object_notify_state_change)

PISICA_CALL_TABLE(AtkCalls, PISICA_ATK_CALLS);
struct Atk : AtkCalls {
    int (*atk_bridge_adaptor_init)(int*, char***) = nullptr;  // the bridge's, from a library of its own
};

// ---- The state, shared between the game's thread and GLib's.

// An answer one thread waits for, a while at most.
struct Answer {
    std::mutex m;
    std::condition_variable given;
    bool done = false;

    void give() {
        std::lock_guard<std::mutex> lock(m);
        done = true;
        given.notify_all();
    }
    bool wait(std::chrono::milliseconds at_most) {
        std::unique_lock<std::mutex> lock(m);
        return given.wait_for(lock, at_most, [&] { return done; });
    }
};

struct Ear {
    Atk a;
    std::atomic<bool> on{false};
    std::atomic<bool> bridged{false};  // the bridge is there: keys go to its listeners
    std::atomic<bool> late{false};     // GLib's thread let the game wait too long: it no longer waits
    std::string title, name;  // the first window's, and its screen's, for the thread's start
    std::atomic<int> x{0}, y{0}, width{0}, height{0};  // the window, on the desktop
    std::thread thread;  // GLib's
    Answer stopped;      // its main loop has returned
    std::atomic<bool> stopping{false};

    // GLib's thread only.
    GMainLoop* loop = nullptr;
    GType frame_type = 0, screen_type = 0;
    AtkObject* root = nullptr;
    AtkObject* frame = nullptr;   // the window's, this one or the last one
    AtkObject* screen = nullptr;
    std::vector<AtkObject*> gone;  // the closed windows' frames and screens, defunct
    bool closed = false;           // the window has closed (closegraph): frame and screen are defunct
    unsigned window = 0;           // which window it is, for the timers of each: one of a closed one does nothing
    std::vector<std::pair<AtkKeySnoopFunc, gpointer>> key_listeners;
    Transcript transcript;
    bool focused = false;           // the screen has had the focus
    bool flowing = false;           // words go in as they come
    bool read_since_focus = false;  // the screen reader has read the screen since its focus
    std::vector<News> held;         // what came before the flow
    std::size_t caret = 0;          // where the caret stands, as told
    unsigned reads = 0;             // the calls on the text, counted
    unsigned insertions = 0;        // the insertions, counted: which one's caret is settling
    std::size_t inserted_at = 0;    // where the last insertion begins
    bool insertion_read = false;    // the screen reader has asked for it
    unsigned reads_seen = 0, quiet_ticks = 0, ticks = 0;  // since the last insertion, for its caret
};

// Never destroyed: GLib's thread may be using it until the process ends, also while the game's thread
// runs the static destructors on its way out.
Ear& ear() {
    static Ear* e = new Ear;
    return *e;
}

// Runs `f` on GLib's thread, in its main loop, after the jobs given before. (Not through
// g_main_context_invoke, which runs a job on the caller's thread while the loop has not begun.)
template <class F>
void on_glib(F f, gint priority = G_PRIORITY_DEFAULT) {
    auto* job = new F(std::move(f));
    ear().a.g_idle_add_full(
        priority,
        [](gpointer p) -> gboolean {
            (*static_cast<F*>(p))();
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer p) { delete static_cast<F*>(p); });
}

// Runs `f` on GLib's thread `ms` milliseconds from now, unless the window has closed by then.
template <void (*f)()>
void later(guint ms) {
    ear().a.g_timeout_add(
        ms,
        [](gpointer window) -> gboolean {
            if (!ear().closed && static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(window)) == ear().window) f();
            return G_SOURCE_REMOVE;
        },
        reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(ear().window)));
}

// ---- The transcript.

constexpr int line_height = 25, char_width = 8;

const std::wstring& transcript_text() { return ear().transcript.text(); }

// The transcript from `from` to `to` (both kept within it), as UTF-8.
std::string utf8_of(std::size_t from, std::size_t to) {
    const std::wstring_view t = transcript_text();
    from = std::min(from, t.size());
    return utf8::narrow(t.substr(from, std::min(to, t.size()) - std::min(to, from)));
}

// Where a character lies, in screen pixels: the current screen's lines down the window, one a line;
// earlier screens' far outside it.
void extents_of(std::size_t offset, int& x, int& y, int& w, int& h) {
    Ear& e = ear();
    w = char_width, h = line_height;
    std::size_t start = 0;
    const int line = e.transcript.line_of(offset, start);
    if (line < 0) {
        x = -100000, y = -100000;
        return;
    }
    x = e.x + char_width * static_cast<int>(offset - start);
    y = e.y + line_height * line;
}

void to_coords(AtkCoordType coords, int& x, int& y) {
    if (coords == ATK_XY_SCREEN) return;
    x -= ear().x, y -= ear().y;
}

// The caret moves, and the screen reader is told.
void move_caret(std::size_t to) {
    Ear& e = ear();
    if (to == e.caret) return;
    e.caret = to;
    e.a.g_signal_emit_by_name(e.screen, "text-caret-moved", static_cast<gint>(to));
}

// A tick after an insertion: once the screen reader has read it and gone quiet (or nobody has read for
// 1.5 s, or 10 s have gone), the caret goes to the line to answer. A later insertion, or a window closed,
// ends the ticks of an earlier one.
gboolean settle_caret(gpointer which) {
    Ear& e = ear();
    if (e.closed || static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(which)) != e.insertions)
        return G_SOURCE_REMOVE;
    e.quiet_ticks = e.reads == e.reads_seen ? e.quiet_ticks + 1 : 0;
    e.reads_seen = e.reads;
    const bool settled = (e.insertion_read && e.quiet_ticks >= 2) || e.quiet_ticks >= 15;
    if (!settled && ++e.ticks < 100) return G_SOURCE_CONTINUE;
    move_caret(e.transcript.answer());
    return G_SOURCE_REMOVE;
}

// Appends the pieces to the transcript as one insertion, and tells the screen reader; the caret stands
// at the end, then settles at the line to answer.
void insert(const std::vector<News>& pieces) {
    Ear& e = ear();
    const std::size_t at = transcript_text().size();
    for (const News& piece : pieces) e.transcript.add(piece);
    if (transcript_text().size() == at) return;
    const std::string added = utf8_of(at, transcript_text().size());
    const gint position = static_cast<gint>(at), length = static_cast<gint>(transcript_text().size() - at);
    e.a.g_signal_emit_by_name(e.screen, "text-insert", position, length, added.c_str());
    move_caret(transcript_text().size());
    ++e.insertions;
    e.inserted_at = at;
    e.insertion_read = false;
    e.ticks = e.quiet_ticks = 0;
    e.reads_seen = e.reads;
    e.a.g_timeout_add(100, settle_caret, reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(e.insertions)));
}

void flow() {
    Ear& e = ear();
    if (e.flowing) return;
    e.flowing = true;
    insert(e.held);
    e.held.clear();
}

// The screen reader calls on the text (counted, for the caret), perhaps for a piece that begins at `from`.
// Its first read after the focus: the words held back follow a moment later.
void noted_reading(std::size_t from = std::size_t(-1)) {
    Ear& e = ear();
    ++e.reads;
    if (from == e.inserted_at) e.insertion_read = true;
    if (!e.focused || e.read_since_focus) return;
    e.read_since_focus = true;
    later<flow>(150);
}

// ---- The ATK objects: the application, its frame, the screen.

AtkStateSet* states(std::initializer_list<AtkStateType> list) {
    AtkStateSet* s = ear().a.atk_state_set_new();
    for (AtkStateType t : list) ear().a.atk_state_set_add_state(s, t);
    return s;
}

// A subclass of AtkObject whose class `init` fills in.
template <void (*init)(AtkObjectClass*)>
GType register_type(const char* name) {
    auto class_init = [](gpointer k, gpointer) { init(static_cast<AtkObjectClass*>(k)); };
    return ear().a.g_type_register_static_simple(ear().a.atk_object_get_type(), name, sizeof(AtkObjectClass),
                                                 class_init, sizeof(AtkObject), nullptr, GTypeFlags(0));
}

// An interface of `type`, its functions filled in by `init`.
template <class Iface, void (*init)(Iface*)>
void add_interface(GType type, GType iface) {
    const GInterfaceInfo info{[](gpointer i, gpointer) { init(static_cast<Iface*>(i)); }, nullptr, nullptr};
    ear().a.g_type_add_interface_static(type, iface, &info);
}

AtkObject* only_child(AtkObject* child) { return child ? static_cast<AtkObject*>((ear().a.g_object_ref)(child)) : nullptr; }

// The application holds the window while it is open.
void root_class(AtkObjectClass* k) {
    k->get_n_children = [](AtkObject*) -> gint { return ear().closed ? 0 : 1; };
    k->ref_child = [](AtkObject*, gint i) -> AtkObject* { return i == 0 && !ear().closed ? only_child(ear().frame) : nullptr; };
    k->get_index_in_parent = [](AtkObject*) -> gint { return -1; };
}

void frame_class(AtkObjectClass* k) {
    k->get_n_children = [](AtkObject* self) -> gint { return self == ear().frame ? 1 : 0; };
    k->ref_child = [](AtkObject* self, gint i) -> AtkObject* {
        return i == 0 && self == ear().frame ? only_child(ear().screen) : nullptr;
    };
    k->get_index_in_parent = [](AtkObject*) -> gint { return 0; };
    k->ref_state_set = [](AtkObject* self) -> AtkStateSet* {
        if (self != ear().frame || ear().closed) return states({ATK_STATE_DEFUNCT});
        AtkStateSet* s = states({ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_SHOWING, ATK_STATE_VISIBLE,
                                 ATK_STATE_RESIZABLE});
        if (ear().focused) ear().a.atk_state_set_add_state(s, ATK_STATE_ACTIVE);
        return s;
    };
}

void screen_class(AtkObjectClass* k) {
    k->get_n_children = [](AtkObject*) -> gint { return 0; };
    k->get_index_in_parent = [](AtkObject*) -> gint { return 0; };
    k->ref_state_set = [](AtkObject* self) -> AtkStateSet* {
        if (self != ear().screen || ear().closed) return states({ATK_STATE_DEFUNCT});
        AtkStateSet* s = states({ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_SHOWING, ATK_STATE_VISIBLE,
                                 ATK_STATE_FOCUSABLE, ATK_STATE_MULTI_LINE});
        if (ear().focused) ear().a.atk_state_set_add_state(s, ATK_STATE_FOCUSED);
        return s;
    };
}

// The window's extents, for the frame and the screen alike.
void component(AtkComponentIface* c) {
    c->get_extents = [](AtkComponent*, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
        int px = ear().x, py = ear().y;
        to_coords(coords, px, py);
        if (x) *x = px;
        if (y) *y = py;
        if (w) *w = ear().width;
        if (h) *h = ear().height;
    };
    c->get_layer = [](AtkComponent*) { return ATK_LAYER_WINDOW; };
    c->grab_focus = [](AtkComponent*) -> gboolean { return TRUE; };
}

void window(AtkWindowIface*) {}

gchar* piece_at(AtkText*, gint offset, AtkTextGranularity granularity, gint* start_offset, gint* end_offset) {
    noted_reading();
    const std::wstring& t = transcript_text();
    std::size_t start = offset < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(offset), t.size());
    std::size_t end = start;
    // A line is the sentence and the paragraph too: one text of the screen, with its line end. At the
    // caret, after the last line's end, the line is the last one.
    if (granularity == ATK_TEXT_GRANULARITY_CHAR)
        end = std::min(start + 1, t.size());
    else
        units::expand(t, start, end, granularity == ATK_TEXT_GRANULARITY_WORD ? units::word : units::line);
    if (start_offset) *start_offset = static_cast<gint>(start);
    if (end_offset) *end_offset = static_cast<gint>(end);
    return ear().a.g_strdup(utf8_of(start, end).c_str());
}

AtkTextGranularity granularity_of(AtkTextBoundary b) {
    switch (b) {
        case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
        case ATK_TEXT_BOUNDARY_WORD_START:
        case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
        default: return ATK_TEXT_GRANULARITY_LINE;
    }
}

void text(AtkTextIface* t) {
    t->get_text = [](AtkText*, gint start, gint end) -> gchar* {
        noted_reading(static_cast<std::size_t>(start));
        const std::size_t size = transcript_text().size();
        const std::size_t to = end < 0 || static_cast<std::size_t>(end) > size ? size : static_cast<std::size_t>(end);
        return ear().a.g_strdup(utf8_of(start < 0 ? 0 : static_cast<std::size_t>(start), to).c_str());
    };
    t->get_character_count = [](AtkText*) -> gint {
        noted_reading();
        return static_cast<gint>(transcript_text().size());
    };
    t->get_caret_offset = [](AtkText*) -> gint {
        noted_reading();
        return static_cast<gint>(std::min(ear().caret, transcript_text().size()));
    };
    t->get_character_at_offset = [](AtkText*, gint offset) -> gunichar {
        const std::wstring& s = transcript_text();
        return offset >= 0 && static_cast<std::size_t>(offset) < s.size() ? s[static_cast<std::size_t>(offset)] : 0;
    };
    t->get_string_at_offset = [](AtkText* self, gint offset, AtkTextGranularity g, gint* start, gint* end) {
        noted_reading(static_cast<std::size_t>(offset));
        return piece_at(self, offset, g, start, end);
    };
    t->get_text_at_offset = [](AtkText* self, gint offset, AtkTextBoundary b, gint* start, gint* end) {
        noted_reading(static_cast<std::size_t>(offset));
        return piece_at(self, offset, granularity_of(b), start, end);
    };
    t->get_text_before_offset = [](AtkText* self, gint offset, AtkTextBoundary b, gint* start, gint* end) {
        gint s = 0, e = 0;
        ear().a.g_free(piece_at(self, offset, granularity_of(b), &s, &e));  // the piece around, then the one before
        return piece_at(self, s > 0 ? s - 1 : 0, granularity_of(b), start, end);
    };
    t->get_text_after_offset = [](AtkText* self, gint offset, AtkTextBoundary b, gint* start, gint* end) {
        gint s = 0, e = 0;
        ear().a.g_free(piece_at(self, offset, granularity_of(b), &s, &e));
        return piece_at(self, e, granularity_of(b), start, end);
    };
    t->get_character_extents = [](AtkText*, gint offset, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
        int px, py, pw, ph;
        extents_of(offset < 0 ? 0 : static_cast<std::size_t>(offset), px, py, pw, ph);
        to_coords(coords, px, py);
        *x = px, *y = py, *w = pw, *h = ph;
    };
    t->get_range_extents = [](AtkText*, gint start, gint end, AtkCoordType coords, AtkTextRectangle* r) {
        int x0, y0, w, h, x1, y1;
        extents_of(start < 0 ? 0 : static_cast<std::size_t>(start), x0, y0, w, h);
        extents_of(end <= start ? static_cast<std::size_t>(start) : static_cast<std::size_t>(end - 1), x1, y1, w, h);
        to_coords(coords, x0, y0);
        to_coords(coords, x1, y1);
        r->x = std::min(x0, x1), r->y = std::min(y0, y1);
        r->width = std::max(x0, x1) + w - r->x, r->height = std::max(y0, y1) + h - r->y;
    };
    t->get_offset_at_point = [](AtkText*, gint x, gint y, AtkCoordType coords) -> gint {
        Ear& e = ear();
        int px = x, py = y;
        if (coords != ATK_XY_SCREEN) px += e.x, py += e.y;
        const int line = (py - e.y) / line_height, column = (px - e.x) / char_width;
        if (py < e.y || px < e.x) return -1;
        std::size_t start = e.transcript.line_start(line), end = start;
        units::expand(transcript_text(), start, end, units::line);
        return static_cast<gint>(std::min(start + static_cast<std::size_t>(column), end > start ? end - 1 : end));
    };
    t->get_n_selections = [](AtkText*) -> gint { return 0; };
}

// ---- AtkUtil: the root, the toolkit's name, and the key-event listeners the bridge adds.

void util_class() {
    auto* k = static_cast<AtkUtilClass*>(ear().a.g_type_class_ref(ear().a.atk_util_get_type()));
    k->get_root = []() -> AtkObject* { return ear().root; };
    k->get_toolkit_name = []() -> const gchar* { return "pisica"; };
    k->get_toolkit_version = []() -> const gchar* { return "1"; };
    k->add_key_event_listener = [](AtkKeySnoopFunc f, gpointer data) -> guint {
        ear().key_listeners.emplace_back(f, data);
        return static_cast<guint>(ear().key_listeners.size());
    };
    k->remove_key_event_listener = [](guint id) {
        if (id >= 1 && id <= ear().key_listeners.size()) ear().key_listeners[id - 1] = {nullptr, nullptr};
    };
}

AtkObject* make(GType type, AtkRole role, const char* name, AtkObject* parent) {
    auto* o = static_cast<AtkObject*>(ear().a.g_object_new(type, nullptr));
    o->role = role;
    o->name = ear().a.g_strdup(name);
    o->accessible_parent = parent;
    return o;
}

void focus() {
    Ear& e = ear();
    e.focused = true;
    e.a.atk_object_notify_state_change(e.frame, ATK_STATE_ACTIVE, TRUE);
    e.a.g_signal_emit_by_name(e.frame, "activate");
    e.a.atk_object_notify_state_change(e.screen, ATK_STATE_FOCUSED, TRUE);
    // Without a screen reader to read it, the words flow all the same, a moment later.
    later<flow>(1500);
}

// The window's frame and its screen, in the application.
void make_window(const std::string& title, const std::string& name) {
    Ear& e = ear();
    e.frame = make(e.frame_type, ATK_ROLE_FRAME, title.c_str(), e.root);
    e.screen = make(e.screen_type, ATK_ROLE_TERMINAL, name.empty() ? title.c_str() : name.c_str(), e.frame);
}

// The window has closed: its frame and screen are defunct, no longer showing, and leave the application.
void close_window() {
    Ear& e = ear();
    if (e.closed) return;
    e.closed = true;
    e.focused = e.flowing = e.read_since_focus = false;
    e.held.clear();
    for (AtkObject* o : {e.screen, e.frame}) {
        e.a.atk_object_notify_state_change(o, ATK_STATE_DEFUNCT, TRUE);
        e.a.atk_object_notify_state_change(o, ATK_STATE_SHOWING, FALSE);
        e.a.atk_object_notify_state_change(o, ATK_STATE_VISIBLE, FALSE);
    }
    e.a.g_signal_emit_by_name(e.frame, "deactivate");
    e.a.g_signal_emit_by_name(e.frame, "destroy");
    e.a.g_signal_emit_by_name(e.root, "children-changed::remove", 0u, e.frame);
}

// A window opens after the last one closed: a frame and a screen of its own, with an empty transcript,
// focused as the first one was. The old ones stay defunct.
void reopen_window(const std::string& title, const std::string& name) {
    Ear& e = ear();
    if (!e.closed) return;
    e.gone.push_back(e.frame);
    e.gone.push_back(e.screen);
    e.transcript.clear();
    e.caret = 0;
    ++e.window;
    make_window(title, name);
    e.closed = false;
    e.a.g_signal_emit_by_name(e.root, "children-changed::add", 0u, e.frame);
    e.a.g_signal_emit_by_name(e.frame, "create");
    later<focus>(500);
}

// At the program's end (exit, main's return), before the static destructors and the libraries' own
// handlers: the main loop stops once the jobs and the bus's messages before it are done, and GLib's
// thread is joined, within a second; a loop stuck longer is left to end with the process. Once only.
void stop() {
    Ear& e = ear();
    if (e.stopping.exchange(true) || std::this_thread::get_id() == e.thread.get_id()) return;
    on_glib([] { ear().a.g_main_loop_quit(ear().loop); }, G_PRIORITY_LOW);
    if (e.stopped.wait(std::chrono::seconds(1))) e.thread.join();
}

void serve() {
    Ear& e = ear();
    Atk& a = e.a;
    util_class();
    const GType root_type = register_type<root_class>("PisicaApplication");
    e.frame_type = register_type<frame_class>("PisicaFrame");
    e.screen_type = register_type<screen_class>("PisicaScreen");
    add_interface<AtkComponentIface, component>(e.frame_type, a.atk_component_get_type());
    add_interface<AtkWindowIface, window>(e.frame_type, a.atk_window_get_type());
    add_interface<AtkComponentIface, component>(e.screen_type, a.atk_component_get_type());
    add_interface<AtkTextIface, text>(e.screen_type, a.atk_text_get_type());
    e.root = make(root_type, ATK_ROLE_APPLICATION, "pisica", nullptr);
    make_window(e.title, e.name);
    e.loop = a.g_main_loop_new(nullptr, FALSE);
    a.atk_bridge_adaptor_init(nullptr, nullptr);
    e.bridged = true;
    // Events sent before the bridge has registered are lost: the focus comes a moment after.
    later<focus>(500);
    // Once more, now that the bridge has registered its own handler: ours, registered after it, runs
    // before it.
    std::atexit(stop);
    a.g_main_loop_run(e.loop);
    e.stopped.give();
}

// A key on its way to the listeners, and their answer.
struct KeyJob {
    AtkKeyEventStruct event{};
    std::string string;
    Answer answer;
    std::atomic<bool> taken{false};
};

}  // namespace

void start(const char* title) {
    Ear& e = ear();
    if (e.on) {
        on_glib([title = std::string(title ? title : ""), name = screen_name()] { reopen_window(title, name); });
        return;
    }
    // ATK brings GLib and GObject with it; the bridge, AT-SPI's own library.
    std::string why;
    if (!calls::load("libatk-1.0.so.0", RTLD_NOW | RTLD_GLOBAL, e.a, why)) return;
    const char* bridge_file = "libatk-bridge-2.0.so.0";
    void* bridge = calls::open(bridge_file, RTLD_NOW | RTLD_GLOBAL, why);
    if (!bridge || !calls::take(bridge, bridge_file, "atk_bridge_adaptor_init", e.a.atk_bridge_adaptor_init, why)) return;
    e.title = title ? title : "";
    e.name = screen_name();
    e.on = true;
    e.thread = std::thread(serve);
    std::atexit(stop);
}

bool on() { return ear().on; }


void hear(const News& news) {
    on_glib([news]() {
        Ear& e = ear();
        if (e.flowing)
            insert({news});
        else
            e.held.push_back(news);
    });
}

void close() {
    Ear& e = ear();
    if (!e.on) return;
    // Waited for, so that the screen reader learns of it before a program that ends now has ended.
    auto closed = std::make_shared<Answer>();
    on_glib([closed] {
        close_window();
        closed->give();
        ear().late = false;
    });
    if (!e.late && !closed->wait(std::chrono::milliseconds(500))) e.late = true;
}

void place(int x, int y, int width, int height) {
    Ear& e = ear();
    e.x = x, e.y = y, e.width = width, e.height = height;
}

bool key(const X11Key& k) {
    Ear& e = ear();
    if (!e.bridged) return false;
    auto job = std::make_shared<KeyJob>();
    job->string = k.string;
    job->event.type = k.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    job->event.state = k.state;
    job->event.keyval = k.keysym;
    job->event.keycode = static_cast<guint16>(k.keycode);
    job->event.timestamp = k.timestamp;
    on_glib([job]() {
        job->event.string = job->string.data();
        job->event.length = static_cast<gint>(job->string.size());
        bool taken = false;
        for (const auto& [listener, data] : ear().key_listeners)
            if (listener && listener(&job->event, data)) taken = true;
        job->taken = taken;
        job->answer.give();
        ear().late = false;
    });
    // A release only follows its press: nobody takes it from the game, which never reads releases. While
    // the listeners are late, keys go to the game at once: a stalled bus never holds the game up for
    // more than one key's wait, whatever the keys that come.
    if (!k.press || e.late) return false;
    if (!job->answer.wait(std::chrono::milliseconds(500))) e.late = true;
    return job->taken;
}

}  // namespace bgi::atspi
