/*
 * Decodes one entry into an EntrySink chunk by chunk, computing its CRC-16 and reporting progress
 * as it goes. ReadEntryData tries the attempts from AttemptsFor in order, each through DecodeOnce
 * on a fresh data source. Before each retry it restarts the sink and takes back the previous
 * attempt's progress. The first attempt with a matching CRC wins; write failure or cancellation
 * stops at once.
 */
#include "lha/read/entry_data.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "lha/format/crc16.h"
#include "lha/progress.h"
#include "lha/result.h"

namespace lha {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// One way to decode: the method, plus the byte the decoder's ring is filled with before it starts.
struct Attempt {
  Method method;
  std::uint8_t ringFill;
};

std::vector<Attempt> AttemptsFor(Method method) {
  // Order matters because the first success wins. kLh7 gives (kLh7, 0x20), (kLh7, 0x00), (kLhark7,
  // 0x20). kLhark7 gives itself, then kLh7 with each fill. Other methods get one attempt.
  std::vector<Attempt> attempts = {{method, 0x20}};
  const bool zeroFillHelps =
      method == Method::kLh5 || method == Method::kLh6 || method == Method::kLh7;
  if (zeroFillHelps) attempts.push_back({method, 0x00});
  if (method == Method::kLh7) attempts.push_back({Method::kLhark7, 0x20});
  if (method == Method::kLhark7) {
    attempts.push_back({Method::kLh7, 0x20});
    attempts.push_back({Method::kLh7, 0x00});
  }
  return attempts;
}

std::string Quoted(const Entry& entry) { return "\"" + entry.path + "\""; }

// A decoder's message as a phrase inside our own sentence.
std::string AsPhrase(std::string text) {
  while (!text.empty() && text.back() == '.') text.pop_back();
  // For example, "Bad table." becomes "bad table"; only an ASCII capital is lowered.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// Copies a stored entry; the packed bytes are the plain bytes.
class StoredSource : public Decoder {
 public:
  StoredSource(ByteSource& packed, std::uint64_t size) : packed_(packed), left_(size) {}
  std::size_t Read(std::uint8_t* out, std::size_t n) override {
    // Never reads past the entry's original size. A source that runs dry first becomes a
    // DecodeError, reported like any damaged stream.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
    if (wanted == 0) return 0;
    const std::size_t got = packed_.Read(out, wanted);
    if (got == 0) throw DecodeError("the stored data ends early");
    left_ -= got;
    return got;
  }

 private:
  ByteSource& packed_;
  std::uint64_t left_;
};

std::unique_ptr<Decoder> DecoderFor(const Attempt& attempt, ByteSource& packed,
                                    std::uint64_t size) {
  if (attempt.method == Method::kStored) return std::make_unique<StoredSource>(packed, size);
  // A null decoder from MakeDecoder is reported by DecodeOnce as an unsupported method.
  return MakeDecoder(attempt.method, packed, size, attempt.ringFill);
}

// One decoding pass. Sets `crc` to the CRC of the `produced` bytes.
ArchiveError DecodeOnce(const ArchiveReader& reader, const Entry& entry, const Attempt& attempt,
                        EntrySink& sink, std::uint16_t& crc, std::uint64_t& produced) {
  std::unique_ptr<ByteSource> packed = reader.OpenData(entry);
  std::unique_ptr<Decoder> decoder = DecoderFor(attempt, *packed, entry.originalSize);
  if (!decoder)
    return {kUnlhaUnsupported,
            "The method " + entry.methodId + " of " + Quoted(entry) + " is not supported."};
  // Scratch for decoders that cannot hand out their bytes in place; never
  // cleared, and no bigger than the entry.
  const std::size_t scratchSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, entry.originalSize));
  // At least one byte is allocated so an empty entry still has a buffer; with originalSize zero
  // the loop never runs and the CRC stays 0.
  const std::unique_ptr<std::uint8_t[]> scratch(
      new std::uint8_t[std::max<std::size_t>(scratchSize, 1)]);
  // produced is kept current per chunk, so even after a failure the caller knows how much progress
  // to take back.
  produced = 0;
  crc = 0;
  try {
    while (produced < entry.originalSize) {
      const std::span<const std::uint8_t> got = decoder->ReadView(scratch.get(), scratchSize);
      if (got.empty()) return {kUnlhaCorrupt, "The data of " + Quoted(entry) + " ends early."};
      crc = Crc16(crc, got.data(), got.size());
      produced += got.size();
      std::string problem;
      if (!sink.Write(got.data(), got.size(), problem)) return {kUnlhaWriteFailed, problem};
      // Cancellation is checked only after a chunk is written, so a cancelled entry may already be
      // partly in the sink.
      if (!ProgressAdvance(got.size())) return {kUnlhaCancelled, std::string(kCancelledSentence)};
    }
  } catch (const DecodeError& e) {
    return {kUnlhaCorrupt,
            "The data of " + Quoted(entry) + " is damaged: " + AsPhrase(e.what()) + "."};
  }
  return {};
}

}  // namespace

ArchiveError ReadEntryData(const ArchiveReader& reader, const Entry& entry, EntrySink& sink) {
  // A folder packed with a real method (OS/2's extended attributes) still
  // has its CRC checked; -lhd- folders and links have no data.
  if (entry.isSymlink || (entry.isDirectory && entry.method == Method::kDirectory)) return {};
  if (entry.method == Method::kUnknown) {
    return {kUnlhaUnsupported,
            "The method " + entry.methodId + " of " + Quoted(entry) + " is not supported."};
  }
  ArchiveError firstFailure;
  bool first = true;
  std::uint64_t produced = 0;
  for (const Attempt& attempt : AttemptsFor(entry.method)) {
    std::string problem;
    // The first attempt writes into a fresh sink; each retry restarts it first, and a sink that
    // cannot restart ends the read.
    if (!first && !sink.Restart(problem)) return {kUnlhaWriteFailed, problem};
    ProgressRewind(produced);  // a retry starts the entry's share over
    std::uint16_t crc = 0;
    ArchiveError error = DecodeOnce(reader, entry, attempt, sink, crc, produced);
    if (error.code == kUnlhaOk && (!entry.crc || crc == *entry.crc)) return {};
    if (error.code == kUnlhaWriteFailed || error.code == kUnlhaCancelled) return error;
    if (error.code == kUnlhaUnsupported && !first) continue;  // that variant cannot be tried here
    if (error.code == kUnlhaUnsupported) return error;
    // A clean decode with a different CRC becomes a CRC error; only the first attempt's failure is
    // kept for the caller.
    if (error.code == kUnlhaOk)
      error = {kUnlhaCorrupt, "CRC error in " + Quoted(entry) + ": the data is damaged."};
    if (first) firstFailure = error;
    first = false;
  }
  return firstFailure;
}

}  // namespace lha
