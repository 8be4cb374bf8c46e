// The input messages a window receives, made the same way for desktop
// events and for injected ones. "where" is in window coordinates; when a
// view's hook is called the window adds "be:view_where" in that view's
// coordinates. The platform's own window messages are listed here too.
#pragma once

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"

namespace zorbalt::platform {

constexpr uint32 kWindowUpdate = FourCC("zUpd");      // redraw every view
constexpr uint32 kWindowMenusChanged = FourCC("zMnu");
constexpr uint32 kWindowSync = FourCC("zSyn");        // "ticket": pointer to a SyncTicket
constexpr uint32 kWindowMouseLeft = FourCC("zMLv");   // the pointer left the window

BMessage MakeMouseMessage(uint32 what, BPoint where, int32 buttons, uint32 modifiers,
                          int32 clicks = 1);
// text: the key's bytes; key: the scan code of the "key" field.
BMessage MakeKeyMessage(const char* text, int32 key, uint32 modifiers);

}  // namespace zorbalt::platform
