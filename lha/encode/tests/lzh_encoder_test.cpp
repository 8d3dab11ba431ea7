/*
 * Tests the LZH encoder by packing sample inputs with -lh5-, -lh6- and -lh7- and checking that the
 * bytes come back unchanged, through the project's own decoder and, for a few small inputs,
 * through lhasa reading a one-entry level-2 archive. Other tests pin down properties of the packed
 * stream: redundant data shrinks, the output is identical however the input is split into Write
 * calls and whether one or two parse threads are used, and giving up on noise happens only when
 * nothing later would pack. Helpers build the inputs, wrap packed data as an archive and collect
 * sink output into byte vectors.
 */
#include "lha/encode/lzh_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "lha/decode/decoder.h"
#include "lha/format/crc16.h"
#include "lha/write/level2_header.h"
#include "testing/files.h"
#include "testing/run_program.h"
#include "testing/sample_data.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(const std::string& text) { return {text.begin(), text.end()}; }
Bytes Text(std::size_t size) { return AsBytes(kobiki::testing::SampleText(size)); }
Bytes Random(std::size_t size, unsigned seed) {
  return AsBytes(kobiki::testing::Noise(size, seed));
}
// Text, noise and runs in turn, so blocks see changing statistics.
Bytes Mixed(std::size_t size) { return AsBytes(kobiki::testing::MixedData(size)); }

// Every byte value once and none repeated, so no three-byte match exists and the packed stream can
// hold only literals, each with frequency one.
Bytes EachByteOnce() {
  Bytes out(256);
  for (int i = 0; i < 256; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}

// A one-entry archive around the packed stream, as the writer would make.
void WriteArchive(const fs::path& file, PackMethod method, const Bytes& packed,
                  const Bytes& plain) {
  // The CRC is taken over the plain bytes with a zero start value, so lhasa can check what it
  // extracts against the original. Sizes are narrowed to 32 bits, which holds for the small inputs
  // this is used with.
  NewHeader h;
  h.methodId = PackMethodId(method);
  h.packedSize = static_cast<std::uint32_t>(packed.size());
  h.originalSize = static_cast<std::uint32_t>(plain.size());
  h.crc = Crc16(0, plain.data(), plain.size());
  // Octal 0100644: a regular file, readable by all and writable by its owner.
  h.unixMode = 0100644;
  h.name = "data.bin";
  const auto header = BuildLevel2Header(h);
  // On failure ASSERT_TRUE returns from this function, so no archive file is written.
  ASSERT_TRUE(header);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header->data()),
            static_cast<std::streamsize>(header->size()));
  out.write(reinterpret_cast<const char*>(packed.data()),
            static_cast<std::streamsize>(packed.size()));
  // A zero byte after the last entry ends the archive for readers.
  out.put('\0');
}

// lhasa as an outside decoder: extracts the entry into a fresh folder.
Bytes UnpackWithLhasa(const fs::path& archive) {
  // The output folder is removed and made again for each call, so a data.bin left by an earlier
  // case cannot make a failing one pass.
  const fs::path out = archive.parent_path() / "out";
  fs::remove_all(out);
  fs::create_directory(out);
  const kobiki::testing::ProgramRun lhasa =
      kobiki::testing::RunProgram(kobiki::testing::Program({"lha", "xqf", archive}, out));
  EXPECT_TRUE(lhasa.Succeeded()) << lhasa;
  // An empty result makes the caller's comparison fail instead of reading a file that may not
  // exist.
  if (!lhasa.Succeeded()) return {};
  return AsBytes(kobiki::testing::ReadFile(out / "data.bin"));
}

struct Case {
  const char* name;
  Bytes plain;
};

std::vector<Case> Cases() {
  return {
      {"one byte", Bytes{'x'}},
      {"two bytes", Bytes{'x', 'y'}},
      {"each byte value once", EachByteOnce()},
      {"one long run", Bytes(200000, 'z')},
      {"text", Text(300000)},
      {"random", Random(70000, 1)},
      // Past the encoder's input chunk, so the window slides.
      {"mixed", Mixed(2600000)},
  };
}

// Anything other than kLh5 and kLh6 maps to kLh7, kStored included; the tests pass only the three
// packing methods.
Method DecoderMethod(PackMethod method) {
  return method == PackMethod::kLh5   ? Method::kLh5
         : method == PackMethod::kLh6 ? Method::kLh6
                                      : Method::kLh7;
}

Bytes UnpackWithOurDecoder(PackMethod method, const Bytes& packed, std::size_t originalSize) {
  struct Source : ByteSource {
    const Bytes* data;
    std::size_t at = 0;
    std::size_t Read(std::uint8_t* buf, std::size_t n) override {
      // Clamping to what is left keeps `at` within the data, so at the end Read returns 0 rather
      // than reading past it.
      n = std::min(n, data->size() - at);
      std::copy_n(data->data() + at, n, buf);
      at += n;
      return n;
    }
  } source;
  source.data = &packed;
  auto decoder = MakeDecoder(DecoderMethod(method), source, originalSize);
  Bytes out(originalSize);
  std::size_t got = 0;
  // Reads until the original size is reached or the decoder returns 0, whichever comes first.
  while (got < originalSize) {
    const std::size_t n = decoder->Read(out.data() + got, originalSize - got);
    if (n == 0) break;
    got += n;
  }
  // Shrinking to what was actually decoded makes a short decode fail the comparison instead of
  // passing with zero padding.
  out.resize(got);
  return out;
}

constexpr PackMethod kMethods[] = {PackMethod::kLh5, PackMethod::kLh6, PackMethod::kLh7};

TEST(LzhEncoderTest, OurDecodersUnpackWhatEachMethodPacks) {
  for (PackMethod method : kMethods) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(PackMethodId(method)) + " " + c.name);
      const Bytes packed = PackBuffer(method, c.plain);
      EXPECT_TRUE(UnpackWithOurDecoder(method, packed, c.plain.size()) == c.plain);
    }
  }
}

// The one-symbol and paired-symbol tree forms, checked with an outside
// reader too (every peer is checked on whole archives elsewhere).
TEST(LzhEncoderTest, LhasaUnpacksTheSmallTreeForms) {
  kobiki::testing::TempFolder dir;
  const Case cases[] = {
      {"one byte", Bytes{'x'}}, {"each byte value once", EachByteOnce()}, {"text", Text(20000)}};
  for (PackMethod method : kMethods) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(PackMethodId(method)) + " " + c.name);
      const fs::path archive = dir.path() / "a.lzh";
      WriteArchive(archive, method, PackBuffer(method, c.plain), c.plain);
      EXPECT_TRUE(UnpackWithLhasa(archive) == c.plain);
    }
  }
}

// 300000 bytes of text must pack below 100000 bytes; a MiB of zeros, one long run, below 8000
// bytes.
TEST(LzhEncoderTest, CompressesRedundantData) {
  const Bytes text = Text(300000);
  EXPECT_LT(PackBuffer(PackMethod::kLh5, text).size(), text.size() / 3);
  EXPECT_LT(PackBuffer(PackMethod::kLh7, Bytes(1 << 20, 0)).size(), 8000u);
}

TEST(LzhEncoderTest, OutputDoesNotDependOnHowInputIsSplitOrBuffered) {
  const Bytes plain = Mixed(1500000);
  const Bytes whole = PackBuffer(PackMethod::kLh7, plain);
  Bytes pieces;
  struct Collect : PackedSink {
    Bytes* out;
    void Write(const std::uint8_t* d, std::size_t n) override { out->insert(out->end(), d, d + n); }
  } sink;
  sink.out = &pieces;
  // A small size hint makes the encoder slide its window far more often.
  LzhEncoder encoder(PackMethod::kLh7, sink, /*expectedSize=*/5000);
  std::mt19937 rng(3);
  for (std::size_t at = 0; at < plain.size();) {
    const std::size_t n = std::min<std::size_t>(plain.size() - at, rng() % 100000);
    encoder.Write(plain.data() + at, n);
    at += n;
  }
  encoder.Finish();
  // packedSize must count exactly the bytes the sink received.
  EXPECT_EQ(encoder.packedSize(), pieces.size());
  EXPECT_TRUE(pieces == whole);
}

// Packing that may give up on noise: it stops early only where nothing
// after the start would pack, and never changes what it does pack.
TEST(LzhEncoderTest, GivesUpOnNoiseOnlyWhenNothingLaterPacks) {
  const Bytes noise = Random(1 << 20, 2);
  // 100000 noise bytes first, so the first 16 KiB stretch does not pack, then text that the watch
  // should see as packable, giving kGaveUpTooSoon.
  Bytes noiseThenText = Random(100000, 3);
  const Bytes text = Text(300000);
  noiseThenText.insert(noiseThenText.end(), text.begin(), text.end());
  struct Case {
    const char* name;
    Bytes plain;
    PackOutcome outcome;
  };
  const Case cases[] = {
      {"text", text, PackOutcome::kPacked},
      {"mixed", Mixed(600000), PackOutcome::kPacked},
      {"noise", noise, PackOutcome::kGaveUp},
      {"noise, then text", noiseThenText, PackOutcome::kGaveUpTooSoon},
  };
  for (PackMethod method : {PackMethod::kLh5, PackMethod::kLh7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(PackMethodId(method)) + " " + c.name);
      Bytes packed;
      struct Collect : PackedSink {
        Bytes* out;
        void Write(const std::uint8_t* d, std::size_t n) override {
          out->insert(out->end(), d, d + n);
        }
      } sink;
      sink.out = &packed;
      LzhEncoder encoder(method, sink, c.plain.size(), OnNoise::kGiveUp);
      encoder.Write(c.plain.data(), c.plain.size());
      encoder.Finish();
      EXPECT_EQ(encoder.outcome(), c.outcome);
      if (c.outcome == PackOutcome::kPacked) {
        // When nothing is given up, the output must match packing without OnNoise::kGiveUp byte
        // for byte.
        EXPECT_TRUE(packed == PackBuffer(method, c.plain));
      } else {
        // Stopped after its first stretch, not at the end.
        EXPECT_LT(packed.size(), c.plain.size() / 4);
      }
    }
  }
}

Bytes PackWith(PackMethod method, const Bytes& plain, ParseThreads threads) {
  Bytes out;
  struct Collect : PackedSink {
    Bytes* out;
    void Write(const std::uint8_t* d, std::size_t n) override { out->insert(out->end(), d, d + n); }
  } sink;
  sink.out = &out;
  LzhEncoder encoder(method, sink, plain.size(), OnNoise::kKeepPacking, threads);
  encoder.Write(plain.data(), plain.size());
  encoder.Finish();
  return out;
}

// Past its first stretch (64 KiB, -lh7-: 128 KiB) the input is parsed in
// stretches as long, on two threads or one. Sizes around the cuts, and
// inputs that end within the few bytes read past a cut, must unpack, and
// come out the same either way.
TEST(LzhEncoderTest, StretchesParsedOnTwoThreadsPackAsOnOne) {
  for (PackMethod method : {PackMethod::kLh5, PackMethod::kLh7}) {
    // Stretch lengths as the encoder header gives them: 128 KiB for -lh7-, 64 KiB for the others.
    const std::size_t kStretch = method == PackMethod::kLh7 ? 1 << 17 : 1 << 16;
    const Bytes mixed = Mixed(3 * kStretch + 100);
    // kStretch + 7 and kStretch + 9 lie on either side of the 8-byte loads a match comparison
    // makes at its limit, so the input's end falls inside and just past what a comparison reads
    // across the cut.
    for (std::size_t size : {kStretch - 1, kStretch, kStretch + 1, kStretch + 7, kStretch + 9,
                             2 * kStretch + 3, 3 * kStretch + 100}) {
      SCOPED_TRACE(std::string(PackMethodId(method)) + " " + std::to_string(size));
      const Bytes plain(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(size));
      const Bytes two = PackWith(method, plain, ParseThreads::kTwo);
      // Both thread settings must give the same bytes, and the two-thread output must also unpack
      // to the input.
      EXPECT_TRUE(two == PackWith(method, plain, ParseThreads::kOne));
      EXPECT_TRUE(UnpackWithOurDecoder(method, two, plain.size()) == plain);
    }
  }
}

// No input gives no output at all, not even a padded last byte.
TEST(LzhEncoderTest, EmptyInputPacksToNothing) {
  EXPECT_TRUE(PackBuffer(PackMethod::kLh5, {}).empty());
}

}  // namespace
}  // namespace lha
