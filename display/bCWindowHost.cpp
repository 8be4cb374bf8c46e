/*
 * Makes the newest host current; a dying host clears the pointer only if it still names itself.
 */
#include "display/bCWindowHost.h"

CWindowHost::CWindowHost() {
    sCurrent.store(this);
}

CWindowHost::~CWindowHost() {
    CWindowHost* self = this;
    sCurrent.compare_exchange_strong(self, nullptr);
}
