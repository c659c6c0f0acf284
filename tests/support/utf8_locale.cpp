/*
 * Switches LC_CTYPE to the environment's locale just long enough to read its codeset name, then
 * puts the former locale back.
 */
#include "support/utf8_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

namespace fixture {

bool utf8Locale() {
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

}  // namespace fixture
