// Rule and pieces files as editors on Linux and Windows write them, end to
// end through klichkoplet-cli.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "tests/cli/Harness.h"
#include "tests/cli/Model.h"

namespace {

using tooltest::Result;

std::vector<std::string> splitNickFile(const std::string& bytes)
{
    std::vector<std::string> nicks;
    std::size_t from = 0;
    for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        nicks.push_back(bytes.substr(from, at - from));
    return nicks;
}

class FileForms : public testing::Test {
protected:
    tooltest::Folder dir;
    std::string file(const char* name, const std::string& bytes)
    {
        return dir.file(std::string(name), bytes);
    }
};

struct RuleForm {
    const char* name;
    std::string bytes;
    std::string verbose;  // how --verbose says the file was read
};

// "ба" and "во" as rule lines.
const RuleForm RuleForms[] = {
    {"utf8-lf", "ба\nво\n", "2 lines, UTF-8, line ends LF, 0 characters without a Windows-1251 form"},
    {"cp1251-lf", "\xE1\xE0\n\xE2\xEE\n", "2 lines, Windows-1251, line ends LF, 0 characters"},
    {"utf8-crlf", "ба\r\nво\r\n", "2 lines, UTF-8, line ends CR LF, 0 characters"},
    {"cp1251-crlf", "\xE1\xE0\r\n\xE2\xEE\r\n", "2 lines, Windows-1251, line ends CR LF, 0 characters"},
};

TEST_F(FileForms, EveryFormOfARuleFileForbidsItsLines)
{
    for (const RuleForm& form : RuleForms) {
        const std::string rules = file(form.name, form.bytes);
        const Result r = tooltest::run({"--seed", "7", "--count", "2000", "--field", "CV", "--rules", rules,
                                       "--raw", "--verbose"});
        EXPECT_EQ(r.status, 0) << form.name << ": " << r.err;
        const std::vector<std::string> nicks = splitNickFile(r.out);
        EXPECT_EQ(nicks.size(), 2000u) << form.name;
        for (const std::string& nick : nicks)
            ASSERT_FALSE(nick == "\xE1\xE0" || nick == "\xE2\xEE") << form.name;
        EXPECT_NE(r.err.find("rule file "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(form.verbose), std::string::npos) << form.name << ": " << r.err;
    }
}

TEST_F(FileForms, Utf8PiecesGiveCyrillicNicks)
{
    const std::string pieces = file("pieces.txt", "кот\nпёс\nwolf\n");
    const Result r = tooltest::run({"--seed", "5", "--count", "40", "--pieces", pieces, "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    model::Lcg g{5};
    std::string expected;
    for (int i = 0; i < 40; ++i)
        expected += model::utf8(model::pieceNick(g, {"\xEA\xEE\xF2", "\xEF\xB8\xF1", "wolf"}, 2)) + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.err.find("pieces file "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("3 lines, UTF-8, line ends LF, 0 characters without a Windows-1251 form"),
              std::string::npos)
        << r.err;
}

TEST_F(FileForms, VerboseCountsTheCharactersWithoutAWindows1251Form)
{
    const std::string pieces = file("pieces.txt", "\xEF\xBB\xBF" "кот🐱\r\nпёс\r\n");
    const Result r = tooltest::run({"--count", "1", "--pieces", pieces, "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 lines, UTF-8 with byte order mark, line ends CR LF, 1 character without "
                         "a Windows-1251 form (read as \"?\")"),
              std::string::npos)
        << r.err;
}

}  // namespace
