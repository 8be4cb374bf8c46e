// BHandler: something a looper can hand messages to.
#pragma once

#include <string>

#include "platform/kernel/KernelTypes.h"

class BLooper;
class BMessage;

class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();

    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const;
    const char* Name() const;
    void SetName(const char* name);

private:
    friend class BLooper;
    // Null while the handler belongs to no looper; a looper points to itself. AddHandler and
    // RemoveHandler change it together with the looper's handler list.
    BLooper* mLooper = nullptr;
    std::string mName;
};
