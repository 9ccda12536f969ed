/*
 * Checks how the engine's error messages get their closing full stop, and that a failed file check
 * reports its path and errno beside the message.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "generation/AppError.h"
#include "generation/TextFile.h"

namespace {

struct FullStopCase {
    const char* name;
    const char* message;
    const char* shown;
};

void PrintTo(const FullStopCase& c, std::ostream* os) { *os << c.name; }

class FullStop : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStop, IsAppendedAfterBytesAboveTheFullStop)
{
    EXPECT_EQ(gen::withFullStop(GetParam().message), GetParam().shown);
}

// The last byte decides: '/' (0x2F) is above '.' (0x2E) and gets a full stop, ')' (0x29) is below
// and does not. The Cyrillic word ends in byte 0xBB, which counts as above only when compared as
// unsigned. An empty message stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, FullStop,
    testing::Values(FullStopCase{"Letter", "File not found", "File not found."},
                    FullStopCase{"Digit", "I/O error 32", "I/O error 32."}, FullStopCase{"FullStop", "Done.", "Done."},
                    FullStopCase{"Bracket", "value (x)", "value (x)"},
                    FullStopCase{"Quote", "'' is not a valid integer value", "'' is not a valid integer value."},
                    FullStopCase{"Slash", "Cannot create file /tmp/", "Cannot create file /tmp/."},
                    FullStopCase{"Cyrillic", "Файл", "Файл."}, FullStopCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<FullStopCase>& info) { return info.param.name; });

// The path and the number ride along; the message stays the error box's.
TEST(IoError, CarriesThePathAndTheNumber)
{
    const std::string path = testing::TempDir() + "no-such-file.txt";
    try {
        gen::checkReadable(path);
        // Reached only if nothing was thrown; an exception of another type passes the handler and
        // fails the test as well.
        FAIL() << "a missing file was read";
    } catch (const gen::AppError& e) {
        EXPECT_STREQ(e.what(), "File not found");
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.errorNumber(), ENOENT);
    }
    const gen::AppError plain("Unable to insert a line");
    EXPECT_EQ(plain.path(), "");
    EXPECT_EQ(plain.errorNumber(), 0);
}

}  // namespace
