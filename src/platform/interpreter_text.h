// Small text helpers of the interpreter: case, wildcards and the parts of a DOS path.
#pragma once

#include <string>

namespace zem {

std::string upperCase(std::string text);
bool hasWildcard(const std::string& path);
// The directory part of a DOS path including its last separator (a backslash or a slash)
// or its drive ("C:\MODS\" of "C:\MODS\*.MOD", "C:" of "C:X"), empty for a bare name.
std::string directoryPart(const std::string& path);
std::string namePart(const std::string& path);
// True for a path that names a directory by its form: it ends in a separator or a drive.
bool endsInDirectory(const std::string& path);
// A directory text ready to take a name: a backslash appended unless it ends in a
// separator or a drive; empty stays empty (the current directory).
std::string withSeparator(const std::string& directory);
// The null device as a command line names it: NUL, NUL: or \DEV\NUL, any case.
bool isNulDevice(const std::string& path);
std::string trimRight(const std::string& text);

}  // namespace zem
