/*
 * Turns SDL events into messages posted to the windows' ports. HandleAll drains the queue and
 * Handle sends each event to the handler for its type. A press fixes the window that gets later
 * motions and releases until no button is held. A printable key is parked until SDL's text event
 * brings its characters; if the next key, a click or its own release comes first, FlushPendingKey
 * posts fallback text instead. Keys therefore keep their order among themselves and before clicks.
 */
#include "platform/sdl/InputRouter.h"

#include "platform/app/AppDefs.h"
#include "platform/interface/InputMessages.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/WindowPort.h"
#include "platform/sdl/DisplayWindows.h"
#include "platform/sdl/KeyTranslation.h"

namespace zorbalt::platform::sdl {

namespace {

// Other buttons give 0, which leaves mButtons unchanged when it is set or cleared.
int32 ButtonBit(uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return B_PRIMARY_MOUSE_BUTTON;
        case SDL_BUTTON_RIGHT: return B_SECONDARY_MOUSE_BUTTON;
        case SDL_BUTTON_MIDDLE: return B_TERTIARY_MOUSE_BUTTON;
        default: return 0;
    }
}

int32 ButtonsOf(uint32 sdlState) {
    int32 buttons = 0;
    if (sdlState & SDL_BUTTON_LMASK) buttons |= B_PRIMARY_MOUSE_BUTTON;
    if (sdlState & SDL_BUTTON_RMASK) buttons |= B_SECONDARY_MOUSE_BUTTON;
    if (sdlState & SDL_BUTTON_MMASK) buttons |= B_TERTIARY_MOUSE_BUTTON;
    return buttons;
}

// Shift and the lock keys do not matter, but Control or the GUI key rules out both combinations.
bool IsFullScreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) == 0;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0 &&
           (key.mod & (KMOD_CTRL | KMOD_GUI)) == 0;
}

bool IsScreenshotKey(const SDL_Keysym& key) {
    return key.sym == SDLK_PRINTSCREEN || (key.sym == SDLK_F12 && (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) == 0);
}

// A motion followed at once by another of the same window and buttons.
bool SupersededMotion(const SDL_Event& event) {
    if (event.type != SDL_MOUSEMOTION) return false;
    SDL_Event next;
    // Peeks at the very next event only and leaves it queued. With three like motions and then a
    // press waiting, the first two are dropped and the third is handled before the press, so the
    // pointer is in place when the button goes down.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    return next.type == SDL_MOUSEMOTION && next.motion.windowID == event.motion.windowID &&
           next.motion.state == event.motion.state;
}

}  // namespace

// The wait's own poll read everything the desktop had sent; what comes
// meanwhile wakes the next wait, so the rest is taken without another pump.
void InputRouter::HandleAll(SDL_Event& event) {
    // The first event has already been taken off the queue, so it is handled before more are
    // fetched; the same variable then holds each later one.
    do {
        // Dropped motions count too, since InputHold judges the pointer's speed by the number of
        // reports.
        if (event.type == SDL_MOUSEMOTION) mWindows.PointerMoved();
        // Only the latest of a run of motions matters to anyone.
        if (!SupersededMotion(event)) Handle(event);
    } while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1);
}

// Once mPressedId is cleared, a drag still going on falls back to the window SDL names. A key
// waiting for the closed window is dropped, not posted.
void InputRouter::Forget(int32 id) {
    if (mPressedId == id) mPressedId = 0;
    if (mKeyPending && mPendingWindow == id) mKeyPending = false;
}

void InputRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_MOUSEMOTION:
            HandleMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            HandleButtonDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleButtonUp(event.button);
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_KEYUP:
            // The key came up before any text arrived, so its fallback text is sent now. The scan
            // codes are compared because the release of another key, held from earlier, must not
            // end the wait.
            if (mKeyPending && event.key.keysym.scancode == mPendingKeysym.scancode) FlushPendingKey();
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text);
            break;
        default:
            break;
    }
}

void InputRouter::HandleMotion(const SDL_MouseMotionEvent& event) {
    const int32 held = ButtonsOf(event.state);
    // mPressedId is 0 although a button is held when the press was not taken, for instance on the
    // black border; the motion then goes to the window under SDL's id.
    DisplayWindow* entry = held != 0 && mPressedId != 0 ? mWindows.ById(mPressedId) : mWindows.Find(event.windowID);
    if (entry == nullptr) return;
    const BPoint where = mWindows.ContentPoint(*entry, event.windowID, event.x, event.y);
    // In full screen the black around the content is outside the window as
    // the game knows it.
    const bool inside = mWindows.OverContent(*entry, where);
    // The leave message is posted once, on the first motion outside. During a drag, motions
    // outside are still posted, so the window can follow the pointer past its edge.
    if (!inside && held == 0) {
        if (entry->pointerInside) entry->port->Post(kWindowMouseLeft);
        entry->pointerInside = false;
        return;
    }
    entry->pointerInside = inside;
    BMessage message = MakeMouseMessage(B_MOUSE_MOVED, where, held, ModifiersOf(SDL_GetModState()));
    entry->port->Post(&message);
}

void InputRouter::HandleButtonDown(const SDL_MouseButtonEvent& event) {
    DisplayWindow* entry = mWindows.Find(event.windowID);
    if (entry == nullptr || mWindows.Blocked(*entry)) return;
    const BPoint where = mWindows.ContentPoint(*entry, event.windowID, event.x, event.y);
    if (!mWindows.OverContent(*entry, where)) return;
    // Posts a key still waiting for its text first, so the window sees it before the click that
    // followed it.
    FlushPendingKey();
    mPressedId = entry->id;
    mButtons |= ButtonBit(event.button);
    BMessage message = MakeMouseMessage(B_MOUSE_DOWN, where, mButtons, ModifiersOf(SDL_GetModState()), event.clicks);
    entry->port->Post(&message);
}

// The release goes to the window that took the press, wherever the pointer
// is now; the event's own window id may name another.
void InputRouter::HandleButtonUp(const SDL_MouseButtonEvent& event) {
    // The bit is cleared first, so the message carries the buttons still held. With left and right
    // down, releasing left posts the secondary button alone and keeps mPressedId; releasing right
    // posts 0 and clears it.
    mButtons &= ~ButtonBit(event.button);
    DisplayWindow* entry = mPressedId != 0 ? mWindows.ById(mPressedId) : mWindows.Find(event.windowID);
    if (mButtons == 0) mPressedId = 0;
    if (entry == nullptr) return;
    const BPoint where = mWindows.ContentPoint(*entry, event.windowID, event.x, event.y);
    BMessage message = MakeMouseMessage(B_MOUSE_UP, where, mButtons, ModifiersOf(SDL_GetModState()));
    entry->port->Post(&message);
}

void InputRouter::HandleText(const SDL_TextInputEvent& event) {
    // The key's bytes were already posted by HandleKey, so one text event is dropped to avoid
    // typing it twice.
    if (mSwallowText) {
        mSwallowText = false;
        return;
    }
    DisplayWindow* entry = mWindows.Find(event.windowID);
    int32 key = 0;
    uint32 modifiers = ModifiersOf(SDL_GetModState());
    int32 target = entry != nullptr ? entry->id : 0;
    // The waiting key supplies the window, scan code and modifiers as they were when it went down,
    // since focus or modifiers may have changed by now. Text with no key waiting goes out with key
    // 0.
    if (mKeyPending) {
        key = ScanCodeOf(mPendingKeysym.scancode);
        modifiers = ModifiersOf(mPendingKeysym.mod);
        target = mPendingWindow;
        mKeyPending = false;
    }
    PostKey(target, event.text, key, modifiers);
}

void InputRouter::HandleWindowEvent(const SDL_WindowEvent& event) {
    DisplayWindow* entry = mWindows.Find(event.windowID);
    if (entry == nullptr) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            entry->port->Post(B_QUIT_REQUESTED);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            entry->exposed = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            mWindows.Resized(*entry);
            break;
        case SDL_WINDOWEVENT_ENTER:
            entry->pointerInside = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            entry->pointerInside = false;
            entry->port->Post(kWindowMouseLeft);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mWindows.focusId = entry->id;
            // Modal windows are left out, so this goes on naming the plain window used last.
            if (!entry->modal) mWindows.lastActiveId = entry->id;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Another window's gain may be handled before this loss: if window 2 gained the focus
            // and window 1 then reports losing it, focusId must stay 2.
            if (mWindows.focusId == entry->id) mWindows.focusId = 0;
            break;
        default:
            break;
    }
}

void InputRouter::HandleKey(const SDL_KeyboardEvent& event) {
    // There is room for one waiting key, so the previous one is posted before this one can take
    // its place. The swallow flag is reset as well, or one left from a key that brought no text
    // would eat this key's.
    FlushPendingKey();
    mSwallowText = false;
    DisplayWindow* entry = mWindows.Find(event.windowID);
    if (entry == nullptr) entry = mWindows.ById(mWindows.focusId);
    if (entry == nullptr || mWindows.Blocked(*entry)) return;
    if (HandlePortKey(*entry, event)) return;
    const TranslatedKey key = TranslateKeyDown(event.keysym);
    const uint32 modifiers = ModifiersOf(event.keysym.mod);
    if (!key.bytes.empty()) {
        // A key with Alt or Control held may still bring text; it was sent.
        mSwallowText = FallbackText(event.keysym) == key.bytes;
        PostKey(entry->id, key.bytes, key.key, modifiers);
        return;
    }
    // A key that gets here with a sym of 0x80 or more waits even without fallback text: é, for
    // example, has sym 0xE9, and its text can only come from SDL. If none comes, the flush posts
    // nothing.
    if (FallbackText(event.keysym).empty() && event.keysym.sym < 0x80) return;  // a lone modifier
    mKeyPending = true;
    mPendingWindow = entry->id;
    mPendingKeysym = event.keysym;
}

void InputRouter::FlushPendingKey() {
    if (!mKeyPending) return;
    mKeyPending = false;
    const std::string text = FallbackText(mPendingKeysym);
    if (!text.empty()) PostKey(mPendingWindow, text, ScanCodeOf(mPendingKeysym.scancode), ModifiersOf(mPendingKeysym.mod));
}

// Full screen and screenshots are the port's, for the game's window; on an
// alert they act on the window it stands over.
bool InputRouter::HandlePortKey(DisplayWindow& entry, const SDL_KeyboardEvent& event) {
    const bool fullScreen = IsFullScreenKey(event.keysym);
    if (!fullScreen && !IsScreenshotKey(event.keysym)) return false;
    // Auto-repeat is swallowed, or holding F11 would keep flipping the window.
    if (event.repeat != 0) return true;
    DisplayWindow* target = entry.modal ? mWindows.ById(entry.restoreFocus) : &entry;
    if (target == nullptr || target->modal || !target->shown) return true;
    if (fullScreen) {
        mWindows.SwitchFullScreen(*target);
    } else {
        mWindows.SaveScreenshot(*target);
    }
    return true;
}

void InputRouter::PostKey(int32 windowId, const std::string& text, int32 key, uint32 modifiers) {
    // Looked up again by id, as the window may have closed while the key waited; id 0 finds none.
    DisplayWindow* entry = mWindows.ById(windowId);
    if (entry == nullptr || text.empty()) return;
    BMessage message = MakeKeyMessage(text.c_str(), key, modifiers);
    entry->port->Post(&message);
}

}  // namespace zorbalt::platform::sdl
