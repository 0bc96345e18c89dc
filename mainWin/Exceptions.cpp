/*
 * Encodes the UTF-8 text once, from message_, which is initialised first.
 */
#include "Exceptions.h"

#include "Utf8.h"

namespace lexorin {

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(EncodeUtf8(message_))
{
}

} // namespace lexorin
