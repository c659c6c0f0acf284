// Whether this process's environment names a UTF-8 locale. An emulator such
// as Wine hands a program the names it is given in that locale's encoding:
// in any other, names outside ASCII would arrive changed.
#pragma once

namespace fixture {

bool utf8Locale();

}  // namespace fixture
