// The engine's whole public face: one command-line style call.
//
// The window and the shell tool both drive the engine only through these
// functions. Text in and out is UTF-8. The command grammar and the listing
// layout are described in docs/engine-commands.md and docs/listing-layout.md.
#pragma once

#include <cstdint>

// Results of Unlha. Zero is success; every other value is a failure, and the
// output then ends with one plain sentence saying what went wrong.
inline constexpr int32_t kUnlhaOk = 0;
inline constexpr int32_t kUnlhaBadCommand = 1;     // unknown command or switch, bad grammar
inline constexpr int32_t kUnlhaNoArchive = 2;      // archive missing or unreadable
inline constexpr int32_t kUnlhaNotArchive = 3;     // no LHA header found
inline constexpr int32_t kUnlhaCorrupt = 4;        // damaged header, truncated data, CRC mismatch
inline constexpr int32_t kUnlhaUnsupported = 5;    // entry packed with a method we cannot decode
inline constexpr int32_t kUnlhaNothingMatched = 6; // no entry matched the names given
inline constexpr int32_t kUnlhaFileExists = 7;     // target exists and -c was not given
inline constexpr int32_t kUnlhaWriteFailed = 8;    // could not write an extracted file or the archive
inline constexpr int32_t kUnlhaReadFailed = 9;     // could not read a file to add
inline constexpr int32_t kUnlhaUnsafePath = 10;    // entry would land outside the base folder
inline constexpr int32_t kUnlhaDidNotFit = 11;     // "l" only: the listing was longer than the buffer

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
