// Level-0 LHA headers: header length and checksum, method, packed and original sizes,
// DOS time stamp, attribute, level, name, CRC-16. A zero byte ends the archive.
#include "demo/lzh_writer.h"

#include "demo/byte_writer.h"

namespace zem::demo {

namespace {

constexpr int kArchiveAttribute = 0x20;
constexpr size_t kMaxNameLength = 255 - 22;
// A fixed time stamp keeps the demo archives the same from build to build: 1 June 1994, noon.
constexpr unsigned kDosTime = 12u << 11;
constexpr unsigned kDosDate = ((1994u - 1980u) << 9) | (6u << 5) | 1u;

std::string memberHeader(const LzhMember& member) {
  std::string name = member.name.substr(0, kMaxNameLength);
  ByteWriter body;  // everything after the length and checksum bytes
  body.raw("-lh0-");
  body.u32le(static_cast<uint32_t>(member.data.size()));
  body.u32le(static_cast<uint32_t>(member.data.size()));
  body.u16le(kDosTime);
  body.u16le(kDosDate);
  body.u8(kArchiveAttribute);
  body.u8(0);  // header level
  body.u8(static_cast<int>(name.size()));
  body.raw(name);
  body.u16le(lzhCrc16(member.data));

  int checksum = 0;
  for (char byte : body.bytes()) checksum += static_cast<unsigned char>(byte);
  ByteWriter header;
  header.u8(static_cast<int>(body.size()));
  header.u8(checksum);
  header.raw(body.bytes());
  return header.bytes();
}

}  // namespace

uint16_t lzhCrc16(std::string_view bytes) {
  uint16_t crc = 0;
  for (char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

std::string writeLzh(const std::vector<LzhMember>& members) {
  std::string archive;
  for (const auto& member : members) archive += memberHeader(member) + member.data;
  archive += '\0';
  return archive;
}

}  // namespace zem::demo
