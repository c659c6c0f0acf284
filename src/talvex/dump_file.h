// Reads a bank dump file as talvex does: opened once, read once, at most
// one byte more than a dump kept in memory.
#pragma once

#include <string>

#include "convert/dump_read.h"

namespace talvex::cli {

// Reads the dump at `path`. A regular file's size comes from the file
// system; a pipe or other stream is counted to its end, without keeping
// what lies past what is kept.
convert::DumpRead readDumpFile(const std::string& path);

}  // namespace talvex::cli
