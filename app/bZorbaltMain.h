// The program's entry, callable from in-process tests as well as from main.
#pragma once

// Runs the whole game; always returns 0.
int zorbaltMain();
