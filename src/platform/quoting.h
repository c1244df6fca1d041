// Making a path or a typed text one argument of a DOS command line. The interpreter's
// parser (command_line.h) reads such an argument back as exactly the text it was made from.
#pragma once

#include <string>

namespace zem {

// Plain DOS names and paths (C:\MUSIC\SONG.MOD, \MODS\, D:\, MYFAVO~1.MOD) come back
// unchanged, so command lines shown on screen read as DOS would show them. Anything else
// (an empty text, a blank, a wildcard, | < > & ^ or any other character outside the plain
// set) is wrapped in double quotes. A double quote inside the text is written twice within
// the quotes ("A""B" stands for A"B), the one escape our parser knows; so every text can
// be quoted and none can leave its argument. A quoted * or ? is no wildcard to the
// interpreter: the argument stands for one file, never for a pattern.
std::string quoteArgument(const std::string& text);

// As quoteArgument, but * and ? stay outside the quotes and so stay wildcards
// ("C:\MY DIR\"*.*): for a pattern that is meant as one.
std::string quotePattern(const std::string& text);

// True for a character that never needs quotes.
bool isPlainArgumentChar(unsigned char c);

}  // namespace zem
