/*
 * Holds an item's state and turns a choice into a posted message. The label, message and shortcut
 * are set at construction, while the flags, menu and target are atomics that can change later. A
 * real change of a flag goes through the owning menu to the window that shows it.
 */
#include "platform/interface/MenuItem.h"

#include "platform/app/Application.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/interface/MenuInternal.h"
#include "platform/kernel/Kernel.h"

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : mState(std::make_unique<State>()) {
    mState->label = label != nullptr ? label : "";
    // The item owns the message from here on. It may be null; Invoke then returns B_ERROR.
    mState->message.reset(message);
    mState->shortcut = shortcut;
    mState->modifiers = modifiers;
}

BMenuItem::BMenuItem(bool separator) : mState(std::make_unique<State>()) {
    mState->separator = separator;
    // A separator starts disabled and SetEnabled leaves it so, which makes Invoke refuse it.
    mState->enabled.store(!separator);
}

BMenuItem::~BMenuItem() = default;

const char* BMenuItem::Label() const { return mState->label.c_str(); }
BMessage* BMenuItem::Message() const { return mState->message.get(); }

char BMenuItem::Shortcut(uint32* modifiers) const {
    if (modifiers != nullptr) *modifiers = mState->modifiers;
    return mState->shortcut;
}

BMenu* BMenuItem::Menu() const { return mState->menu.load(); }

void BMenuItem::SetEnabled(bool enabled) {
    // exchange returns the old value, so setting the state an item already has asks for no redraw.
    if (mState->separator || mState->enabled.exchange(enabled) == enabled) return;
    if (BMenu* menu = Menu()) menu->GetInternal()->Changed();
}

bool BMenuItem::IsEnabled() const { return mState->enabled.load(); }

void BMenuItem::SetMarked(bool marked) {
    if (mState->marked.exchange(marked) == marked) return;
    if (BMenu* menu = Menu()) menu->GetInternal()->Changed();
}

bool BMenuItem::IsMarked() const { return mState->marked.load(); }

status_t BMenuItem::SetTarget(BHandler* target) {
    mState->target.store(target);
    return B_OK;
}

BHandler* BMenuItem::Target() const { return mState->target.load(); }
bool BMenuItem::IsSeparator() const { return mState->separator; }

status_t BMenuItem::Invoke() {
    if (!IsEnabled() || !mState->message) return B_ERROR;
    // The extra fields go into a copy; added to the item's own message, they would pile up with
    // each choice.
    BMessage copy(*mState->message);
    copy.AddInt64("when", system_time());
    if (BMenu* menu = Menu()) {
        for (int32 i = 0; i < menu->CountItems(); ++i) {
            // The position counts separators: in Open, separator, Quit, the last has index 2. An
            // item outside a menu sends no "index".
            if (menu->ItemAt(i) == this) copy.AddInt32("index", i);
        }
    }
    BHandler* target = Target();
    if (target != nullptr) {
        // A target without a looper is an error; the message does not fall back to the
        // application.
        BLooper* looper = target->Looper();
        return looper != nullptr ? looper->PostMessage(&copy, target) : B_BAD_HANDLER;
    }
    return be_app != nullptr ? be_app->PostMessage(&copy) : B_BAD_HANDLER;
}

BSeparatorItem::BSeparatorItem() : BMenuItem(true) {}
