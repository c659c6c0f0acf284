/*
 * Turns the game loader's mismatch text into a test verdict that starts with the patch's path, and
 * gives each test both dumps.
 */
#include "cli_fixture.h"

testing::AssertionResult gameLoads(const std::string& path, const fixture::Bytes& dump1, const fixture::Bytes& dump2) {
    const std::string mismatch = fixture::gameLoadMismatch(fixture::readFile(path), dump1, dump2);
    if (!mismatch.empty()) return testing::AssertionFailure() << path << ": " << mismatch;
    return testing::AssertionSuccess();
}

CliTest::CliTest() {
    dir.write("bank0.syx", dump1);
    dir.write("bank1.syx", dump2);
}
