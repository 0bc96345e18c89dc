#include "ErrorBoxText.h"
#include "Exceptions.h"
#include "IOError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::exception_ptr Thrown(std::u16string message)
{
    return std::make_exception_ptr(lexorin::Exception(std::move(message)));
}

TEST(ErrorBoxText, FullStopRule)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Disk full", u"Disk full."},
        {u"I/O error 32", u"I/O error 32."},
        {u"Done.", u"Done."},
        {u"Stop!", u"Stop!"},
        {u"Why?", u"Why?."},
        {u"a:", u"a:."},
        {u"list,", u"list,"},
        {u"(x)", u"(x)"},
        {u"dash-", u"dash-"},
        {u"blank ", u"blank "},
        {u"slash/", u"slash/."},
        {u"tab\t", u"tab\t"},
        {u"café", u"café."},
        {u"", u""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(lexorin::ErrorBoxText(Thrown(message)), text);
}

TEST(ErrorBoxText, InnermostNonEmptyMessageWins)
{
    std::exception_ptr nested;
    try {
        try {
            try {
                throw lexorin::Exception(u"innermost");
            } catch (...) {
                std::throw_with_nested(lexorin::Exception(u"middle"));
            }
        } catch (...) {
            std::throw_with_nested(lexorin::Exception(u"outer"));
        }
    } catch (...) {
        nested = std::current_exception();
    }
    EXPECT_EQ(lexorin::ErrorBoxText(nested), u"innermost.");

    std::exception_ptr emptyInner;
    try {
        try {
            throw lexorin::Exception(u"");
        } catch (...) {
            std::throw_with_nested(lexorin::Exception(u"outer"));
        }
    } catch (...) {
        emptyInner = std::current_exception();
    }
    EXPECT_EQ(lexorin::ErrorBoxText(emptyInner), u"outer.");
}

TEST(ErrorBoxText, StandardExceptionsShowTheirMessage)
{
    EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(std::runtime_error("out of handles"))),
              u"out of handles.");
    EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(lexorin::MakeIOError(2))), u"File not found.");
    EXPECT_EQ(lexorin::ErrorBoxText(std::make_exception_ptr(42)), u"");
}

} // namespace
