/*
 * Turns an exception into the text shown to the user. The functions rethrow the pointer they are
 * given and let the catch clauses sort it by type, so it must not be null. ErrorBoxText follows
 * nested exceptions through InnerOf and gets its wording from MessageOf.
 */
#include "ErrorBoxText.h"

#include "Exceptions.h"
#include "Utf8.h"

#include <new>

namespace lexorin {

namespace {

std::exception_ptr InnerOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

std::u16string MessageOf(const std::exception_ptr& error)
{
    // Exception and std::bad_alloc both derive from std::exception, so their handlers must stand
    // before its own.
    try {
        std::rethrow_exception(error);
    } catch (const Exception& own) {
        return own.Message();
    } catch (const std::bad_alloc&) {
        // The library's own text ("std::bad_alloc") means nothing to a user.
        return u"Out of memory";
    } catch (const std::exception& standard) {
        return DecodeUtf8(standard.what());
    } catch (...) {
        return {};
    }
}

std::u16string ErrorBoxText(const std::exception_ptr& error)
{
    std::u16string text = MessageOf(error);
    std::exception_ptr innermost = nullptr;
    for (std::exception_ptr inner = InnerOf(error); inner; inner = InnerOf(inner))
        innermost = inner;
    if (innermost) {
        if (std::u16string message = MessageOf(innermost); !message.empty())
            text = std::move(message);
    }
    // "Disk full" ends in 'l' (0x6C) and gets a stop; a text ending in '!' (0x21) stays as it is.
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

bool IsSilent(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace lexorin
