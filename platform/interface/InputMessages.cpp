/*
 * Builds the mouse and key messages, stamping each with the system time.
 */
#include "platform/interface/InputMessages.h"

#include "platform/kernel/Kernel.h"

namespace zorbalt::platform {

BMessage MakeMouseMessage(uint32 what, BPoint where, int32 buttons, uint32 modifiers, int32 clicks) {
    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddPoint("where", where);
    message.AddInt32("buttons", buttons);
    message.AddInt32("modifiers", int32(modifiers));
    // Only a press carries "clicks"; for other messages the argument is ignored.
    if (what == B_MOUSE_DOWN) message.AddInt32("clicks", clicks);
    return message;
}

BMessage MakeKeyMessage(const char* text, int32 key, uint32 modifiers) {
    BMessage message(B_KEY_DOWN);
    message.AddInt64("when", system_time());
    message.AddString("bytes", text != nullptr ? text : "");
    message.AddInt32("key", key);
    message.AddInt32("modifiers", int32(modifiers));
    // Going through uint8 keeps bytes above 0x7f positive: 0xC3 gives 195, not -61. An empty
    // string gives 0, its terminator.
    message.AddInt32("raw_char", text != nullptr ? int32(uint8(text[0])) : 0);
    return message;
}

}  // namespace zorbalt::platform
