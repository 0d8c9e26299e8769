// calls.h — a library's calls taken at run time (dlopen) into a table of its own: the one way the SDL
// backend's optional libraries (libspeechd, libdbus, ATK and its bridge) come in, nothing of them linked.
//
//   #define PISICA_SOME_CALLS(X) X(some_open) X(some_close)
//   PISICA_CALL_TABLE(Some, PISICA_SOME_CALLS);   // struct Some { decltype(&::some_open) some_open; ... }
//   Some some;
//   std::string why;
//   if (!calls::load("libsome.so.1", RTLD_NOW | RTLD_LOCAL, some, why)) ...  // why: what was missing
#ifndef PISICA_BGI_CALLS_H
#define PISICA_BGI_CALLS_H

#include <dlfcn.h>

#include <string>

namespace bgi::calls {

// The library `file`, opened with `flags`; null, with `why` (the loader's words), when it cannot be.
inline void* open(const char* file, int flags, std::string& why) {
    void* library = dlopen(file, flags);
    if (!library) {
        const char* e = dlerror();
        why = e ? e : file;
    }
    return library;
}

// One call, `name`, of `library` (opened from `file`); false, with `why`, when it has none.
template <class F>
bool take(void* library, const char* file, const char* name, F& f, std::string& why) {
    f = reinterpret_cast<F>(dlsym(library, name));
    if (!f) why = std::string(file) + ": " + name;
    return f != nullptr;
}

// Every call of `table`, from the library `file`; false, with `why`, at the first one missing.
template <class Table>
bool load(const char* file, int flags, Table& table, std::string& why) {
    void* library = open(file, flags, why);
    return library && table.take_all(library, file, why);
}

}  // namespace bgi::calls

#define PISICA_CALL_MEMBER(f) decltype(&::f) f = nullptr;
#define PISICA_CALL_TAKE(f) &&::bgi::calls::take(library, file, #f, f, why)
// A struct `Name` with a pointer of each call in CALLS (a list macro, X(call) for each), and take_all.
#define PISICA_CALL_TABLE(Name, CALLS)                                              \
    struct Name {                                                                   \
        CALLS(PISICA_CALL_MEMBER)                                                   \
        bool take_all(void* library, const char* file, std::string& why) {          \
            return true CALLS(PISICA_CALL_TAKE);                                    \
        }                                                                           \
    }

#endif
