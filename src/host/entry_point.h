// A tool's own main. The system's entry point (entry_point.cpp, linked into
// each tool) calls it with the arguments as UTF-8 text on every system.
#pragma once

int toolMain(int argc, char* argv[]);
