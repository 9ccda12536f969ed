/*
 * Checks the form of the nicks the tool writes and the language it speaks. The expected nicks are
 * worked out here: model::Lcg is started from the seed given to the tool, and letters or pieces
 * are drawn in the same order, so any draw more or less on either side shifts all that follows.
 * Text, capitals and separators are then added in Windows-1251, where a letter is one byte, and
 * the result is compared byte for byte. The tests of refused options and of languages look for
 * parts of messages instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/Cp1251.h"
#include "generation/NickShape.h"
#include "tests/cli/Harness.h"
#include "tests/cli/Model.h"

// Text in patterns, capitals, separators, the output's encoding and line
// ends, and the language of the tool's own texts.
namespace {

using Outcome = tooltest::Result;
using tooltest::runWithLanguage;

// Collects C strings into the argument type of the harness. The list may hold Cyrillic text, which
// is passed on as the UTF-8 bytes of the literal.
tooltest::Args utf8Args(std::initializer_list<const char*> list)
{
    tooltest::Args out;
    for (const char* a : list)
        out << std::string(a);
    return out;
}

// The nicks a letter pattern gives from this seed, one mask per position with the bits that
// patterns use: "Cvdd" is {4, 2, 16, 16}. One generator runs through all nicks, so nick i depends
// on the draws of those before it.
std::vector<std::string> modelLetters(std::uint32_t seed, const std::vector<unsigned>& masks, int count)
{
    model::Lcg g{seed};
    std::vector<std::string> nicks;
    for (int i = 0; i < count; ++i)
        nicks.push_back(model::letterNick(g, masks));
    return nicks;
}

// Works on a copy, so the caller's list is unchanged. It calls the program's own
// capitalizeFirstLetter: the tests using it check that the option is applied to the same nicks,
// not which letter that function picks.
std::vector<std::string> capitalized(std::vector<std::string> nicks)
{
    for (std::string& nick : nicks)
        gen::capitalizeFirstLetter(nick);
    return nicks;
}

TEST(TextInPattern, StandsWhereItIsWrittenAndCostsNoDraws)
{
    // "Cv{_}dd" makes the nicks of "Cvdd" with "_" after the second letter.
    const Outcome r = tooltest::run(utf8Args({"--seed", "5", "--count", "300", "--field", "Cv{_}dd", "--raw"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The masks leave the text out: if "{_}" cost a draw, the digits after it would differ from
    // the model's.
    std::vector<std::string> expected = modelLetters(5, {4, 2, 16, 16}, 300);
    // Index 2 is right behind the two letters, as each takes one byte in this encoding.
    for (std::string& nick : expected)
        nick.insert(2, "_");
    EXPECT_EQ(r.out, model::nickFile(expected));

    const Outcome russian = tooltest::run(utf8Args({"--seed", "5", "--count", "2", "--field", "{ник}d"}));
    ASSERT_EQ(russian.status, 0) << russian.err;
    // Without --raw the output is UTF-8 with LF. Digits are the same bytes in both encodings, so
    // the model's nicks need no conversion here.
    const auto digits = modelLetters(5, {16}, 2);
    EXPECT_EQ(russian.out, "ник" + digits[0] + "\nник" + digits[1] + "\n");
}

TEST(Capitalize, RaisesTheFirstLetterOfTheSameNicks)
{
    // The group lets a nick start with a digit, so the first letter is not always the first
    // character.
    const Outcome letters =
        tooltest::run(utf8Args({"--seed", "12", "--count", "200", "--field", "[dV]Cc", "--capitalize", "--raw"}));
    ASSERT_EQ(letters.status, 0) << letters.err;
    EXPECT_EQ(letters.out, model::nickFile(capitalized(modelLetters(12, {16 | 8, 4, 1}, 200))));

    tooltest::Folder dir;
    // Written in Windows-1251. The piece "12" has no letter, so a glued nick may have its first
    // letter in a later piece.
    const std::string pieces = dir.file("pieces.txt", "12\r\n\xEA\xEE\xF2\r\nab\r\n");
    const Outcome glued = tooltest::run({"--seed", "4", "--count", "100", "--pieces", pieces, "--capitalize",
                                         "--separator", "-", "--per-nick", "3", "--raw"});
    ASSERT_EQ(glued.status, 0) << glued.err;
    // Each piece costs one draw out of three and the separator none. Raising the letter comes
    // last, on the glued nick, and costs no draw either.
    model::Lcg g{4};
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        std::string nick;
        for (int k = 0; k < 3; ++k)
            nick += (k ? "-" : "") + std::vector<std::string>{"12", "\xEA\xEE\xF2", "ab"}[g.draw(3)];
        expected.push_back(nick);
    }
    EXPECT_EQ(glued.out, model::nickFile(capitalized(expected)));
}

// Sixteen pieces of 10 characters with fifteen separators of 2 would make 190 characters. Cut at
// 32, a nick holds two whole pieces, two separators and the first 8 characters of a third: 10 + 2
// + 10 + 2 + 8.
TEST(Separator, CountsInTheThirtyTwoCharacters)
{
    tooltest::Folder dir;
    const std::string pieces = dir.file("pieces.txt", "0123456789\r\nabcdefghij\r\n");
    const Outcome r = tooltest::run({"--seed", "9", "--count", "50", "--pieces", pieces, "--per-nick", "16",
                                     "--separator", std::string("ёЁ"), "--raw"});
    ASSERT_EQ(r.status, 0) << r.err;
    model::Lcg g{9};
    const std::vector<std::string> lines = {"0123456789", "abcdefghij"};
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        std::string glued;
        // All sixteen pieces are drawn though only three can be seen in the result. Stopping at
        // the limit would leave the generator in another state for the next nick.
        for (int k = 0; k < 16; ++k)
            glued += (k ? "\xB8\xA8" : "") + lines[g.draw(2)];
        // The cut is made in Windows-1251, where 32 bytes are 32 characters; B8 A8 is the
        // separator "ёЁ".
        expected.push_back(glued.substr(0, 32));
    }
    EXPECT_EQ(r.out, model::nickFile(expected));
}

// --- encoding and line ends ---------------------------------------------------

struct FormatCase {
    // Options that choose a format, with the encoding and the line end they should lead to.
    const char* name;
    std::vector<const char*> options;
    bool utf8;
    bool crlf;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Format : public testing::TestWithParam<FormatCase> {};

// Standard output and --output get the same bytes: the format asked for, or
// UTF-8 with LF.
TEST_P(Format, IsTheOneAskedForWhereverTheNicksGo)
{
    const FormatCase& c = GetParam();
    std::string expected;
    for (std::string nick : modelLetters(21, {4, 8, 8, 1}, 40)) {
        // Put in before the conversion to UTF-8: there the Cyrillic letters take two bytes each,
        // and index 2 would fall behind the first letter instead of the second.
        nick.insert(2, "\xE6");
        expected += c.utf8 ? formats::toUtf8(nick) : nick;
        expected += c.crlf ? "\r\n" : "\n";
    }
    tooltest::Folder dir;
    const std::string out = dir.path("nicks.txt");
    tooltest::Args arguments = {"--seed", "21", "--count", "40", "--field", "CV{ж}Vc"};
    for (const char* o : c.options)
        arguments << std::string(o);
    const Outcome toStream = tooltest::run(arguments);
    ASSERT_EQ(toStream.status, 0) << toStream.err;
    EXPECT_EQ(toStream.out, expected);

    // The arguments are the same but for --output, seed included, so the file must hold the very
    // bytes that went to standard output, which now stays empty.
    const Outcome toFile = tooltest::run(arguments << "--output" << out);
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(tooltest::Folder::read(out), expected);
}

// Raw must equal BothNamed, as --raw stands for Windows-1251 with CR LF. The names of the formats
// are taken in other spellings and cases too: "windows-1251" for cp1251, "UTF8" for utf-8, "CRLF"
// for crlf.
INSTANTIATE_TEST_SUITE_P(
    Targets, Format,
    testing::Values(FormatCase{"Default", {}, true, false},
                    FormatCase{"Cp1251", {"--encoding", "cp1251"}, false, false},
                    FormatCase{"CrLf", {"--eol", "crlf"}, true, true}, FormatCase{"Raw", {"--raw"}, false, true},
                    FormatCase{"BothNamed", {"--encoding", "windows-1251", "--eol", "CRLF"}, false, true},
                    FormatCase{"Utf8Lf", {"--encoding", "UTF8", "--eol", "lf"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public testing::TestWithParam<RefusedCase> {};

// A usage error is status 2 with nothing on standard output, so a script reading the nicks gets
// none. Only a part of the message is compared.
TEST_P(Refused, IsAUsageError)
{
    tooltest::Args arguments;
    for (const char* a : GetParam().arguments)
        arguments << std::string(a);
    const Outcome r = tooltest::run(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The characters without a Windows-1251 form are written as UTF-8 bytes, and the message must name
// their code points: E2 86 92 is U+2192 and E2 98 BA is U+263A. The cases with p.txt do not create
// it; the fault to report lies in the options.
INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    testing::Values(
        RefusedCase{"SeparatorInLetterMode", {"--field", "c", "--separator", "-"}, "--separator goes with --pieces"},
        RefusedCase{"SeparatorWithoutCp1251Form",
                    {"--pieces", "p.txt", "--separator", "\xE2\x86\x92"},
                    "the character '\xE2\x86\x92' (U+2192) has no Windows-1251 form"},
        RefusedCase{"SeparatorWithATab", {"--pieces", "p.txt", "--separator", "\t"}, "the control character U+0009"},
        RefusedCase{"TwoSeparators",
                    {"--pieces", "p.txt", "--separator", "-", "--separator", "+"},
                    "--separator is given more than once"},
        RefusedCase{"RawWithEncoding",
                    {"--field", "c", "--raw", "--encoding", "utf-8"},
                    "--raw is --encoding cp1251 --eol crlf"},
        RefusedCase{"RawWithEol", {"--field", "c", "--raw", "--eol", "lf"}, "--raw is"},
        RefusedCase{"UnknownEncoding",
                    {"--field", "c", "--encoding", "koi8-r"},
                    "--encoding wants utf-8 or cp1251, not 'koi8-r'"},
        RefusedCase{"UnknownEol", {"--field", "c", "--eol", "cr"}, "--eol wants lf or crlf, not 'cr'"},
        RefusedCase{"TextWithoutCp1251Form", {"--field", "{\xE2\x98\xBA}"}, "(U+263A)"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- language -------------------------------------------------------------------

struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> variables;
    bool russian;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

// Its tests run as Variables/Language, so the plain TEST(Language, ...) below forms a suite of its
// own.
class Language : public testing::TestWithParam<LanguageCase> {};

TEST_P(Language, FollowsTheUsersFirstLanguage)
{
    // Two texts are looked at, the help and a usage error, so that one left in the wrong language
    // is noticed. The statuses 0 and 2 must not depend on the language.
    const LanguageCase& c = GetParam();
    const Outcome help = runWithLanguage({"--help"}, c.variables);
    EXPECT_EQ(help.status, 0);
    const Outcome usage = runWithLanguage({"--field", "c", "--count", "0"}, c.variables);
    EXPECT_EQ(usage.status, 2);
    if (c.russian) {
        for (const char* part : {"Использование: klichkoplet-cli", "Параметры:", "Примеры:", "Код выхода",
                                 "--capitalize", "Показывает номер версии."})
            EXPECT_NE(help.out.find(part), std::string::npos) << part;
        EXPECT_NE(usage.err.find("для --count нужно целое число не меньше 1"), std::string::npos) << usage.err;
    } else {
        EXPECT_NE(help.out.find("Usage: klichkoplet-cli"), std::string::npos);
        EXPECT_NE(help.out.find("Displays version information."), std::string::npos);
        EXPECT_NE(usage.err.find("--count wants a whole number, 1 or more"), std::string::npos) << usage.err;
    }
}

// LC_ALL and LC_MESSAGES outrank LANG, and the list in LANGUAGE outranks LANG as well. The list is
// read in order: "de:ru" falls through to Russian as there is no German text, while "en:ru" stops
// at English although LANG is Russian. German alone ends in English.
INSTANTIATE_TEST_SUITE_P(
    Variables, Language,
    testing::Values(LanguageCase{"Lang", {{"LANG", "ru_RU.UTF-8"}}, true},
                    LanguageCase{"LangWithoutTerritory", {{"LANG", "ru"}}, true},
                    LanguageCase{"LcMessages", {{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, true},
                    LanguageCase{"LcAllOverLang", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, true},
                    LanguageCase{"LanguageListFallsToRussian", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de:ru"}}, true},
                    LanguageCase{
                        "LanguageListNamesEnglishFirst", {{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en:ru"}}, false},
                    LanguageCase{"Nothing", {}, false}, LanguageCase{"CLocale", {{"LANG", "C.UTF-8"}}, false},
                    LanguageCase{"German", {{"LANG", "de_DE.UTF-8"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Numbers in texts take the plural form of their language: Russian has
// three, English two.
TEST(Language, NumbersTakeTheirPluralForm)
{
    // Russian takes the singular for 1 and 21, one plural for 3 and another for 25. English has
    // the singular for 1 alone, so 21 tells the two rules apart.
    const struct {
        int distinct;  // lines of the pieces file, each a nick of its own
        const char* russian;
        const char* english;
    } cases[] = {
        {1, "только 1 разный ник, меньше запрошенных 100", "only 1 distinct nick, fewer than the 100 asked"},
        {3, "только 3 разных ника, меньше", "only 3 distinct nicks, fewer"},
        {21, "только 21 разный ник, меньше", "only 21 distinct nicks, fewer"},
        {25, "только 25 разных ников, меньше", "only 25 distinct nicks, fewer"},
    };
    tooltest::Folder dir;
    for (const auto& c : cases) {
        // A pieces file needs two lines, so "p0" stands twice and still makes one nick. The loop
        // adds the other distinct - 1 lines: for 3 the file holds p0, p0, p1 and p2.
        std::string lines = "p0\np0\n";  // at least two lines, one nick
        for (int i = 1; i < c.distinct; ++i)
            lines += "p" + std::to_string(i) + "\n";
        const std::string pieces = dir.file("pieces" + std::to_string(c.distinct) + ".txt", lines);
        // With one piece per nick there are as many distinct nicks as distinct lines. Asking for
        // 100 is more than any case has, so each run is refused with its number in the message.
        const tooltest::Args arguments = {"--pieces", pieces, "--per-nick", "1", "--unique", "--count", "100"};
        const Outcome ru = runWithLanguage(arguments, {{"LANG", "ru_RU.UTF-8"}});
        EXPECT_EQ(ru.status, 2);
        EXPECT_NE(ru.err.find(c.russian), std::string::npos) << ru.err;
        const Outcome en = runWithLanguage(arguments, {{"LANG", "C.UTF-8"}});
        EXPECT_NE(en.err.find(c.english), std::string::npos) << en.err;
    }
}

}  // namespace
