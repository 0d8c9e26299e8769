// a11y_status.h — whether the desktop asks its applications for a screen reader's objects: what its
// accessibility bus (org.a11y.Bus, on the session bus) says of org.a11y.Status, as a toolkit asks it.
#ifndef PISICA_BGI_A11Y_STATUS_H
#define PISICA_BGI_A11Y_STATUS_H

namespace bgi::a11y_status {

// Whether IsEnabled or ScreenReaderEnabled is true. Never with NO_AT_BRIDGE=1, nor without a session
// bus that is already there (none is started); libdbus is loaded for it (dlopen), and the answer is
// waited for, at most half a second a property: up to two such waits when the bus does not answer.
bool wanted();

}  // namespace bgi::a11y_status

#endif
