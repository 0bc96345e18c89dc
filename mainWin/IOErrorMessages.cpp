/*
 * Makes an EInOutError from an error code by table search: 5 gives "File access denied", the
 * unlisted 7 "I/O error 7".
 */
#include "IOErrorMessages.h"

#include <string>

namespace lexorin {

EInOutError MakeIOError(std::int32_t code)
{
    for (const IOErrorMessage& row : IOErrorMessages) {
        if (row.Code == code)
            return EInOutError(std::u16string(row.Message), code);
    }
    const std::string digits = std::to_string(code);
    return EInOutError(u"I/O error " + std::u16string(digits.begin(), digits.end()), code);
}

} // namespace lexorin
