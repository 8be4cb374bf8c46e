#include "platform/app/Handler.h"

#include "platform/app/Looper.h"

BHandler::BHandler(const char* name) : mName(name ? name : "") {}

BHandler::~BHandler() {
    // A looper clears its handlers' link when it goes first; a looper is its
    // own handler and is past its BLooper part by now.
    if (mLooper && mLooper != this) mLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* /*message*/) {}

BLooper* BHandler::Looper() const { return mLooper; }
const char* BHandler::Name() const { return mName.c_str(); }
void BHandler::SetName(const char* name) { mName = name ? name : ""; }
