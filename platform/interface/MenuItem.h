// BMenuItem: a label with a message, an optional Alt+letter shortcut, a mark
// and an enabled state. Choosing it posts a copy of its message to its
// target (the application when none is set).
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/KernelTypes.h"

class BHandler;
class BMenu;
class BMessage;

class BMenuItem {
public:
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    virtual ~BMenuItem();

    const char* Label() const;
    BMessage* Message() const;
    char Shortcut(uint32* modifiers = nullptr) const;
    BMenu* Menu() const;

    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetMarked(bool marked);
    bool IsMarked() const;
    status_t SetTarget(BHandler* target);
    BHandler* Target() const;
    bool IsSeparator() const;

    // Posts the message to the target; nothing when disabled or no message.
    status_t Invoke();

protected:
    explicit BMenuItem(bool separator);

private:
    friend class BMenu;
    struct State;
    std::unique_ptr<State> mState;
};

class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();
};
