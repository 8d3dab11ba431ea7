#include "lha/write/level2_header.h"

#include "lha/format/crc16.h"

namespace lha {
namespace {

constexpr std::uint8_t kOsUnix = 'U';
constexpr std::uint8_t kReserved = 0x20;
constexpr std::size_t kBaseSize = 24;  // up to the size of the first extended header

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void SetU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct Extension {
  std::uint8_t type;
  std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

std::optional<std::vector<std::uint8_t>> BuildLevel2Header(const NewHeader& h) {
  // The header CRC goes first; its two bytes are filled in last.
  std::vector<Extension> extensions;
  extensions.push_back({0x00, {0, 0}});
  extensions.push_back({0x01, Bytes(h.name)});
  if (!h.directory.empty()) extensions.push_back({0x02, Bytes(h.directory)});
  extensions.push_back(
      {0x50, {static_cast<std::uint8_t>(h.unixMode), static_cast<std::uint8_t>(h.unixMode >> 8)}});
  if (h.codePage) {
    std::vector<std::uint8_t> cp;
    PutU32(cp, *h.codePage);
    extensions.push_back({0x46, cp});
  }

  std::size_t total = kBaseSize + 2;
  for (const auto& e : extensions) total += 1 + e.data.size() + 2;
  // A size that is a multiple of 256 would start the header with a 0x00
  // byte, the end-of-archive marker. Growing the CRC header by one
  // information byte avoids it in a form every reader accepts (a padding
  // byte after the chain is misread by some).
  if (total % 256 == 0) {
    extensions[0].data.push_back(0);
    ++total;
  }
  if (total > kMaxWrittenHeaderSize) return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(total);
  PutU16(out, static_cast<std::uint32_t>(total));
  out.insert(out.end(), h.methodId.begin(), h.methodId.end());
  PutU32(out, h.packedSize);
  PutU32(out, h.originalSize);
  PutU32(out, h.modified);
  out.push_back(kReserved);
  out.push_back(2);  // level
  PutU16(out, h.crc);
  out.push_back(kOsUnix);
  PutU16(out, static_cast<std::uint32_t>(1 + extensions[0].data.size() + 2));
  const std::size_t crcAt = out.size() + 1;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    out.push_back(extensions[i].type);
    out.insert(out.end(), extensions[i].data.begin(), extensions[i].data.end());
    const std::size_t next = i + 1 < extensions.size() ? 1 + extensions[i + 1].data.size() + 2 : 0;
    PutU16(out, static_cast<std::uint32_t>(next));
  }
  SetU16(out, crcAt, Crc16(0, out.data(), out.size()));
  return out;
}

}  // namespace lha
