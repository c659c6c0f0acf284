// The fixture's voices as the core's bank type, for tests that compare what
// the core reads or builds with the voices a fixture dump was made of.
#pragma once

#include <algorithm>

#include "fb01/bank_dump.h"
#include "support/bank_fixture.h"

inline talvex::fb01::Bank fixtureBank(int seed) {
    talvex::fb01::Bank bank;
    for (int k = 0; k < 48; ++k) {
        const fixture::Bytes voice = fixture::voiceBytes(seed, k);
        std::copy(voice.begin(), voice.end(), bank[k].begin());
    }
    return bank;
}
