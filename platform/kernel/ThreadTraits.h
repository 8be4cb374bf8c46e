// What the system may know of a thread beyond the kernel's own record, set
// by the thread itself, where the system has such settings.
#pragma once

namespace zorbalt::kernel {

// Lets the thread's timed sleeps end close to when they were asked to.
void TightenTimerSlack();
// The name tools such as top and a debugger show (the first 15 characters).
void NameThisThread(const char* name);

}  // namespace zorbalt::kernel
