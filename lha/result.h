// The engine's result codes, shared by the C call, the C++ call and every
// part of the engine that reports an outcome. Zero is success; every other
// value is a failure, and the output then ends with one plain sentence
// saying what went wrong.
#pragma once

#include <cstdint>

inline constexpr int32_t kUnlhaOk = 0;
inline constexpr int32_t kUnlhaBadCommand = 1;      // unknown command or switch, bad grammar
inline constexpr int32_t kUnlhaNoArchive = 2;       // archive missing or unreadable
inline constexpr int32_t kUnlhaNotArchive = 3;      // no LHA header found
inline constexpr int32_t kUnlhaCorrupt = 4;         // damaged header, truncated data, CRC mismatch
inline constexpr int32_t kUnlhaUnsupported = 5;     // entry packed with a method we cannot decode
inline constexpr int32_t kUnlhaNothingMatched = 6;  // no entry matched the names given
inline constexpr int32_t kUnlhaFileExists = 7;      // target exists and -c was not given
inline constexpr int32_t kUnlhaWriteFailed = 8;  // could not write an extracted file or the archive
inline constexpr int32_t kUnlhaReadFailed = 9;   // could not read a file to add
inline constexpr int32_t kUnlhaUnsafePath = 10;  // entry would land outside the base folder
inline constexpr int32_t kUnlhaDidNotFit = 11;   // "l" only: the listing was longer than the buffer
inline constexpr int32_t kUnlhaCancelled =
    12;  // the caller cancelled the run through its progress callback
