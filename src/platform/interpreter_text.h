// Small text helpers of the interpreter: case, wildcards and the parts of a DOS path.
#pragma once

#include <string>

namespace zem {

std::string upperCase(std::string text);
bool hasWildcard(const std::string& path);
// The directory part of a DOS path including its last backslash or colon ("C:\MODS\" of
// "C:\MODS\*.MOD", "C:" of "C:X"), empty for a bare name.
std::string directoryPart(const std::string& path);
std::string namePart(const std::string& path);
// A directory text ready to take a name: a backslash appended unless it ends in one or in
// a colon; empty stays empty (the current directory).
std::string withSeparator(const std::string& directory);
std::string trimRight(const std::string& text);

}  // namespace zem
