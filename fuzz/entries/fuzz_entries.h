// The fuzzed entry points, one per target. Each takes one input as libFuzzer
// hands it over and aborts (after saying why) when a property the engine
// promises does not hold; a crash or a sanitizer report is a failure too.
// The fuzz_<what> executables call these, and the regression test replays
// every kept input through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kobiki::fuzz {

// An archive file: listed, tested and extracted through Unlha.
int FuzzArchive(const std::uint8_t* data, std::size_t size);
// A raw packed stream; the first bytes choose the method and sizes.
int FuzzDecoder(const std::uint8_t* data, std::size_t size);
// Listing text through the window's parser.
int FuzzListing(const std::uint8_t* data, std::size_t size);
// A command line through the engine's grammar.
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);
// Stored name bytes through decoding, listed paths and name matching.
int FuzzNames(const std::uint8_t* data, std::size_t size);
// Headers back to back, parsed in memory: every level, the extended-header
// chain (0x44/0x45 names included), names and link targets. Fast where
// FuzzArchive is slow, so it reaches deep into the header paths.
int FuzzHeaders(const std::uint8_t* data, std::size_t size);

// Promises shared by the name and header targets.
void CheckListedPath(const std::string& path);
void CheckLinkTarget(const std::string& linkPath, const std::string& target);

// Prints `what` and aborts when `holds` is false.
void Require(bool holds, const char* what);

}  // namespace kobiki::fuzz
