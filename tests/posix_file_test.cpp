// Opening the data file on POSIX when fstat fails on the opened descriptor. No real file makes
// fstat fail on demand, so this program is linked with --wrap=fstat: every fstat call of the
// core comes here first, and fails with a chosen errno while a test asks for it. It is a test
// program of its own so that no other test runs under that.
#include "Dictionary.h"
#include "Exceptions.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace {

int fstatErrno = 0; // the errno of every fstat while not 0; 0: the real fstat
int fstatCalls = 0;

} // namespace

extern "C" int __real_fstat(int fd, struct stat* info);

extern "C" int __wrap_fstat(int fd, struct stat* info)
{
    ++fstatCalls;
    if (fstatErrno != 0) {
        errno = fstatErrno;
        return -1;
    }
    return __real_fstat(fd, info);
}

namespace {

using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;
using lexorin::EInOutError;
using lexorin::testing::TempDir;

struct FstatCase {
    const char* name;
    int error;
    std::int32_t code;
    std::u16string message;
};

void PrintTo(const FstatCase& c, std::ostream* os) { *os << c.name; }

class FailingFstat : public ::testing::TestWithParam<FstatCase> {
protected:
    void TearDown() override { fstatErrno = 0; }
};

// The failure is reported with the code of fstat's own errno, through the same table as every
// other call; the file is a regular one, so its kind plays no part.
TEST_P(FailingFstat, ReportsTheCodeOfItsErrno)
{
    const FstatCase& c = GetParam();
    TempDir dir;
    const auto path = dir.Write("en.dat", "a\tN\td\n");
    DictionaryTable table;

    fstatErrno = c.error;
    fstatCalls = 0;
    std::int32_t code = 0;
    std::u16string message;
    try {
        lexorin::LoadDictionaryFile(path, table);
    } catch (const EInOutError& error) {
        code = error.ErrorCode;
        message = error.Message();
    }
    fstatErrno = 0;
    ASSERT_GT(fstatCalls, 0) << "the loader's fstat did not come through the wrapper";
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(table.Words.Length(), DictionaryCapacity);
    EXPECT_TRUE(table.Words[0].empty());

    // With fstat working again the same file loads.
    lexorin::LoadDictionaryFile(path, table);
    EXPECT_EQ(table.Words[0], u"a");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingFstat,
    ::testing::Values(FstatCase{"EIO", EIO, 1117, u"I/O error 1117"},
                      FstatCase{"EOVERFLOW", EOVERFLOW, 223, u"I/O error 223"},
                      FstatCase{"ENOMEM", ENOMEM, 8, u"I/O error 8"},
                      // An errno outside the table: 10000 + errno, EBADF being 9 on Linux.
                      FstatCase{"EBADF", EBADF, 10009, u"I/O error 10009"},
                      FstatCase{"EACCES", EACCES, 5, u"File access denied"}),
    [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
