/*
 * Leaves the whole run to the shared main, naming talvex-bank.
 */
#include "support/tested_programs.h"

int main(int argc, char** argv) { return fixture::binaryTestMain(argc, argv, {"talvex-bank"}); }
