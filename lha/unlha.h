// The engine's C face: one command-line style call into a caller's
// buffer. C++ callers use lha::RunCommandLine (engine.h), which this wraps.
// Text in and out is UTF-8. The command grammar and the listing layout are
// described in docs/engine-commands.md and docs/listing-layout.md.
#pragma once

#include <cstdint>

#include "lha/result.h"

// Runs one command line ("l arc.lzh", "x -c arc.lzh out/ a.txt", ...).
// `output` receives at most `size` bytes including the terminating NUL;
// `size` 0 means no output is wanted. `window` is the caller's window
// handle; the engine does not use it.
int32_t Unlha(uintptr_t window, const char* commandLine, char* output, int32_t size);

// Bytes (terminating NUL included) that the whole output of the last Unlha
// call on this thread needed. After kUnlhaDidNotFit, call Unlha again once
// with a buffer of this size.
int32_t UnlhaOutputSize();

// Stores the cursor-mode flag; the engine shows no cursor, so nothing else
// changes. Returns kUnlhaOk.
int32_t UnlhaSetCursorMode(int32_t mode);

// The flag last stored by UnlhaSetCursorMode (0 before any call).
int32_t UnlhaCursorMode();
