// The built-in commands of the interpreter, looked up by their upper-cased name.
#pragma once

#include <string>

#include "platform/command_line.h"
#include "platform/interpreter_session.h"

namespace zem {

// Continue: done; Failed: an error was reported (error level 1) and the line goes on;
// Exit: EXIT was run.
enum class BuiltinResult { Continue, Failed, Exit };
using Builtin = BuiltinResult (*)(CommandContext& context, const CommandStage& stage);

// The built-in for a command word (ECHO. and CD.. included), or nullptr.
Builtin findBuiltin(const std::string& commandWord);

}  // namespace zem
