// The later formats by extension. A title is taken only when the format's signature is
// where its layout puts it: several extensions name more than one layout, and only one of
// them keeps the title at that place.
#include "catalogue/module_extensions.h"

#include <algorithm>
#include <array>

#include "catalogue/song_title.h"

namespace zem {
namespace {

constexpr std::array<ModuleExtension, 25> kModuleExtensions = {{
    {"XM", "FastTracker II XM", "Extended Module: ", 0, 17, 20},
    {"IT", "Impulse Tracker IT", "IMPM", 0, 4, 26},
    {"MPT", "OpenMPT MPTM", "IMPM", 0, 4, 26, 0, "MPTM"},  // an IT layout
    {"PTM", "PolyTracker PTM", "PTMF", 44, 0, 28},
    {"ULT", "UltraTracker ULT", "MAS_UTrack_V00", 0, 15, 32},
    {"DBM", "DigiBooster Pro DBM", "NAME", 8, 16, 44},  // the name chunk comes first
    {"MDL", "DigiTrakker MDL", "DMDL", 0, 11, 32},
    {"AMS", "Velvet Studio AMS", "AMShdr\x1A", 0, 8, 255, 7},
    {"DMF", "X-Tracker DMF", "DDMF", 0, 13, 30},
    {"PSM", "Protracker Studio PSM", "PSM\xFE", 0, 4, 60},  // the older layout only
    {"MT2", "MadTracker 2 MT2", "MT20", 0, 42, 64},
    {"GDM", "General DigiMusic GDM", "GDM\xFE", 0, 4, 32},
    {"IMF", "Imago Orpheus IMF", "IM10", 60, 0, 32},
    {"STX", "STMIK STX", "SCRM", 60, 0, 20},
    {"DSM", "DSIK DSM", "DSMF", 8, 20, 28},
    {"PLM", "Disorder Tracker PLM", "PLM\x1A", 0, 6, 48},
    {"DTM", "Digital Tracker DTM", "D.T.", 0, 22, 24},
    {"MED", "OctaMED MED", "", 0, 0, 0},
    {"OKT", "Oktalyzer OKT", "", 0, 0, 0, 0, "OKTA"},
    {"DIG", "DigiBooster DIGI", "", 0, 0, 0, 0, "DIGI"},
    {"M15", "SoundTracker M15", "", 0, 0, 20},
    {"STK", "SoundTracker STK", "", 0, 0, 20},
    {"WOW", "Grave Composer WOW", "", 0, 0, 20},
    {"J2B", "Galaxy Sound J2B", "", 0, 0, 0},
    {"UMX", "Unreal Music UMX", "", 0, 0, 0},
}};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

size_t ModuleExtension::headerBytes() const {
  const size_t title = titleAt + std::min(titleLength, kTitleLength);
  return std::max(title, signatureAt + signature.size());
}

const ModuleExtension* moduleExtensionFor(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  const std::string_view extension = name.substr(dot + 1);
  for (const auto& row : kModuleExtensions) {
    if (sameText(row.extension, extension) ||
        (!row.hostExtension.empty() && sameText(row.hostExtension, extension)))
      return &row;
  }
  return nullptr;
}

std::span<const ModuleExtension> moduleExtensions() { return kModuleExtensions; }

}  // namespace zem
