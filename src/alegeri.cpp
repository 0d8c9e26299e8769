#include "alegeri.h"

#include "graphics.h"
#include "limba.h"

void alegeri_da_nu() {
    const bgi::Choice alegeri[] = {{"1", tr("Da")}, {"0", tr("Nu")}};
    bgi::offer(alegeri, 2);
}

void alegeri_loc() {
    // A place's number is heard as itself.
    const bgi::Choice alegeri[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}};
    bgi::offer(alegeri, 3);
}

void alegere_mai_departe() {
    // Any key goes on from a pause: the one offered is Enter's.
    const bgi::Choice alegere[] = {{"\r", tr("Mai departe")}};
    bgi::offer(alegere, 1);
}
