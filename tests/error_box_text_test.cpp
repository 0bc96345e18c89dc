/*
 * Checks how ErrorBoxText turns a std::exception_ptr into display text and which errors IsSilent
 * singles out. Errors are built with std::make_exception_ptr, or thrown and caught where a nested
 * chain is needed, then compared with tables of expected results. The loops use EXPECT_EQ, so one
 * failing row does not hide the rows after it. The tests share no state and can run in any order.
 */
#include "ErrorBoxText.h"
#include "Exceptions.h"
#include "IOErrorMessages.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

// An exception carrying the given messages as a std::nested_exception chain, outermost first.
std::exception_ptr Chain(std::vector<std::u16string> messages)
{
    // Built from the inside out: {outer, middle, innermost} starts as innermost, is wrapped in
    // middle, then in outer. The list must hold at least one message, since back() on an empty
    // vector is undefined.
    std::exception_ptr error = std::make_exception_ptr(lexorin::Exception(messages.back()));
    messages.pop_back();
    while (!messages.empty()) {
        try {
            try {
                // Rethrowing makes the chain so far the current exception, which
                // std::throw_with_nested captures; called outside a handler it would nest nothing.
                std::rethrow_exception(error);
            } catch (...) {
                std::throw_with_nested(lexorin::Exception(messages.back()));
            }
        } catch (...) {
            error = std::current_exception();
        }
        messages.pop_back();
    }
    return error;
}

// The last UTF-16 unit decides: '/' (U+002F) is just above '.' (U+002E) and gets a full stop, '-'
// (U+002D) is just below and gets none. An empty message stays empty.
TEST(ErrorBoxText, FullStopAfterALastUnitAboveTheFullStop)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Disk full", u"Disk full."},
        {u"I/O error 32", u"I/O error 32."},
        {u"Why?", u"Why?."},
        {u"Cause:", u"Cause:."},
        {u"slash/", u"slash/."},
        {u"café", u"café."},
        {u"Done.", u"Done."},
        {u"Stop!", u"Stop!"},
        {u"list,", u"list,"},
        {u"(x)", u"(x)"},
        {u"dash-", u"dash-"},
        {u"blank ", u"blank "},
        {u"tab\t", u"tab\t"},
        {u"control\u0001", u"control\u0001"},
        {u"", u""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(lexorin::Exception(message))), text);
}

TEST(ErrorBoxText, InnermostNonEmptyMessageOfAChainWins)
{
    const std::pair<std::vector<std::u16string>, std::u16string> cases[] = {
        {{u"outer", u"inner"}, u"inner."},
        {{u"outer", u"middle", u"innermost"}, u"innermost."},
        // An empty innermost message leaves the outer one; the ones between are never used.
        {{u"outer", u""}, u"outer."},
        {{u"outer", u"middle", u""}, u"outer."},
        {{u"", u"middle", u"innermost!"}, u"innermost!"},
    };
    for (const auto& [messages, text] : cases)
        EXPECT_EQ(lexorin::ErrorBoxText(Chain(messages)), text);
}

TEST(ErrorBoxText, StandardExceptionsShowTheirMessage)
{
    EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(std::runtime_error("Broken pipe"))), u"Broken pipe.");
    EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(lexorin::MakeIOError(2))), u"File not found.");
    // An int is no std::exception and has no message to show, so the text is empty.
    EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(42)), u"");
}

TEST(ErrorBoxText, ExhaustedMemoryReadsOutOfMemory)
{
    // std::bad_array_new_length derives from std::bad_alloc and shares its text; std::length_error
    // does not, and keeps its own.
    const std::pair<std::exception_ptr, std::u16string> cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), u"Out of memory."},
        {std::make_exception_ptr(std::bad_array_new_length()), u"Out of memory."},
        // Innermost in a chain, it is the text of the box as well.
        {[] {
             try {
                 try {
                     throw std::bad_alloc();
                 } catch (...) {
                     std::throw_with_nested(lexorin::Exception(u"outer"));
                 }
             } catch (...) {
                 return std::current_exception();
             }
             // Never reached, because the inner handler always throws.
             return std::exception_ptr();
         }(),
         u"Out of memory."},
        // Other standard exceptions keep their own message.
        {std::make_exception_ptr(std::length_error("vector::reserve")), u"vector::reserve."},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(lexorin::ErrorBoxText(error), text);
}

// A derived class, to show that silence extends to subclasses of EAbort.
class EQuieter : public lexorin::EAbort {
public:
    using EAbort::EAbort;
};

TEST(ErrorBoxText, OnlyAnAbortIsSilent)
{
    // The type decides, not the text: with the same empty message EQuieter is silent and Exception
    // is not.
    const std::pair<std::exception_ptr, bool> cases[] = {
        {std::make_exception_ptr(lexorin::EAbort(u"quiet")), true},
        {std::make_exception_ptr(EQuieter(u"")), true},
        {std::make_exception_ptr(lexorin::Exception(u"")), false},
        {std::make_exception_ptr(lexorin::MakeIOError(2)), false},
        {std::make_exception_ptr(std::bad_alloc()), false},
        {std::make_exception_ptr(42), false},
    };
    for (const auto& [error, silent] : cases)
        EXPECT_EQ(lexorin::IsSilent(error), silent);
}

} // namespace
