// talvex-bank show: what each file is and what it holds, as text or JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bank/input_file.h"

namespace talvex::bank {

// The listing of one file, every line ending in a newline.
std::string showText(const InputFile& input);

// The same facts as one JSON object.
nlohmann::ordered_json showJson(const InputFile& input);

// Shows every file in `paths`; warns of what is wrong in their dumps and
// refuses what cannot be read. The exit status: 0, or 1 if any was refused.
int runShow(const std::vector<std::string>& paths, bool json);

}  // namespace talvex::bank
