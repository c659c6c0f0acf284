// talvex-bank show: what each file is and what it holds, as text or JSON.
#pragma once

#include <string>
#include <vector>

#include "bank/input_file.h"
#include "facts/describe.h"

namespace talvex::bank {

// The shell the printed commands are for, as the build chose it.
constexpr facts::Shell kCommandShell = facts::Shell::TALVEX_COMMAND_SHELL;

// The listing of one file, every line ending in a newline.
std::string showText(const InputFile& input);

// Shows every file in `paths`; warns of what is wrong in their dumps and
// refuses what cannot be read. The exit status: 0, or 1 if any was refused.
int runShow(const std::vector<std::string>& paths, bool json);

}  // namespace talvex::bank
