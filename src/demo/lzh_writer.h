// An LHA archive of stored (-lh0-) members with level-0 headers, each with the CRC-16
// of its data. The host's lha tools read such archives but cannot make them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zem::demo {

struct LzhMember {
  std::string name;
  std::string data;
};

std::string writeLzh(const std::vector<LzhMember>& members);

// CRC-16 with the polynomial 0xA001 (reflected 0x8005), starting from 0.
uint16_t lzhCrc16(std::string_view bytes);

}  // namespace zem::demo
