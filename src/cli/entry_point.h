// talvex's own main. The system's entry point (entry_point.cpp) calls it
// with the arguments as UTF-8 text on every system.
#pragma once

int talvexMain(int argc, char* argv[]);
