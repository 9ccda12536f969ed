/*
 * Tests when the command-line tool accepts a gettext catalogue and what it prints when it does
 * not. Each catalogue case turns the bytes of the built catalogue into an entry in a fresh
 * temporary folder, and cli::catalogueUsable judges that entry; plural cases hand a header text
 * straight to cli::pluralFormsUsable, with no file between. The last test runs a copy of the tool
 * beside a damaged catalogue and checks its error text and exit status. Much of the damage patches
 * 32-bit words at offsets of the .mo format, so KLICHKOPLET_CATALOGUE_PATH must name an intact
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/Translation.h"
#include "tests/cli/Spawn.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes can be read back as soon
// as this returns.
void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::uint32_t wordAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t w = 0;
    // Copied because `at` need not be aligned. The word is taken in the machine's own byte order,
    // and at + 4 must not pass the end of the bytes.
    std::memcpy(&w, bytes.data() + at, 4);
    return w;
}

void setWord(std::string& bytes, std::size_t at, std::uint32_t w) { std::memcpy(bytes.data() + at, &w, 4); }

// A folder of the test's own, removed with everything in it.
struct TempFolder {
    TempFolder()
    {
        char name[] = "/tmp/klichkoplet-mo-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so it needs a writable array.
        path = ::mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

struct CatalogueCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Makes the catalogue's entry at `at` from the intact catalogue's bytes.
    std::function<void(const fs::path& at, std::string intact)> make;
    bool usable;
};

void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }

class Catalogue : public testing::TestWithParam<CatalogueCase> {};

TEST_P(Catalogue, IsUsedOnlyWhenWhole)
{
    const CatalogueCase& c = GetParam();
    TempFolder folder;
    const fs::path at = folder.path / "klichkoplet-cli.mo";
    c.make(at, readAll(KLICHKOPLET_CATALOGUE_PATH));
    EXPECT_EQ(cli::catalogueUsable(at), c.usable);
}

// The header's fields: 8 the number of texts, 12 and 16 the tables of
// originals and translations, 20 and 24 the hash table's size and place.
INSTANTIATE_TEST_SUITE_P(
    Files, Catalogue,
    testing::Values(CatalogueCase{"Intact", [](const fs::path& at, std::string mo) { writeAll(at, mo); }, true},
                    CatalogueCase{"Missing", [](const fs::path&, std::string) {}, false},
                    CatalogueCase{"Empty", [](const fs::path& at, std::string) { writeAll(at, ""); }, false},
                    CatalogueCase{
                        "TruncatedInItsTexts",
                        [](const fs::path& at, std::string mo) { writeAll(at, mo.substr(0, mo.size() - 100)); }, false},
                    CatalogueCase{"TruncatedInItsHeader",
                                  [](const fs::path& at, std::string mo) { writeAll(at, mo.substr(0, 20)); }, false},
                    CatalogueCase{"WrongMagic",
                                  [](const fs::path& at, std::string mo) {
                                      mo[0] ^= 1;
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"TooManyTexts",
                                  [](const fs::path& at, std::string mo) {
                                      // Each text takes 8 bytes in each table, a length and then
                                      // an offset, so the header now claims 8000 more bytes per
                                      // table.
                                      setWord(mo, 8, wordAt(mo, 8) + 1000);
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"TranslationsPastTheEnd",
                                  [](const fs::path& at, std::string mo) {
                                      setWord(mo, 16, static_cast<std::uint32_t>(mo.size()));
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"TextPastTheEnd",
                                  [](const fs::path& at, std::string mo) {
                                      const std::uint32_t translations = wordAt(mo, 16);
                                      // The second word of the first entry is its text's offset:
                                      // the table stays in bounds, but the text it points to does
                                      // not.
                                      setWord(mo, translations + 4, 0x7fffff00);
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"TextWithoutItsEnd",
                                  [](const fs::path& at, std::string mo) {
                                      const std::uint32_t originals = wordAt(mo, 12);
                                      // The second entry starts 8 bytes into the table with its
                                      // length. One more byte of length moves the place where the
                                      // closing NUL is expected one past the real one.
                                      setWord(mo, originals + 8, wordAt(mo, originals + 8) + 1);
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"HashEntryPastTheTexts",
                                  [](const fs::path& at, std::string mo) {
                                      // Without a hash table there is no slot to damage. The
                                      // assertion leaves only this lambda, so the entry is then
                                      // not written, but the test has already failed.
                                      ASSERT_GT(wordAt(mo, 20), 0u);
                                      // A slot holds 0 when empty, or else the number of a text
                                      // counted from 1. With 40 texts the highest number is 40,
                                      // and this writes 45 into the first slot.
                                      setWord(mo, wordAt(mo, 24), wordAt(mo, 8) + 5);
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"PluralFormulaDividesByZero",
                                  [](const fs::path& at, std::string mo) {
                                      const std::size_t formula = mo.find("n%10==1");
                                      ASSERT_NE(formula, std::string::npos);
                                      // The replacement is also 7 characters long, its last a
                                      // space, so every length and offset in the file stays right
                                      // and only the formula is bad.
                                      mo.replace(formula, 7, "n/0==1 ");
                                      writeAll(at, mo);
                                  },
                                  false},
                    CatalogueCase{"Fifo", [](const fs::path& at, std::string) { ::mkfifo(at.c_str(), 0600); }, false},
                    CatalogueCase{"Folder", [](const fs::path& at, std::string) { fs::create_directory(at); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PluralCase {
    const char* name;
    const char* header;
    bool usable;
};

void PrintTo(const PluralCase& c, std::ostream* os) { *os << c.name; }

class PluralForms : public testing::TestWithParam<PluralCase> {};

// A catalogue's plural formula is worked out for every n up to 1000 before
// the catalogue is used.
TEST_P(PluralForms, AreUsedOnlyWhenTheyGiveAFormForEveryNumber)
{
    EXPECT_EQ(cli::pluralFormsUsable(GetParam().header), GetParam().usable);
}

// A form must lie in 0..nplurals-1. With nplurals=3, n%4 first breaks this at n=3; n%(n-500)
// divides by zero only at n=500; n>999 ? 2 : 0 goes wrong only at n=1000, which shows that the
// last number is tried too.
INSTANTIATE_TEST_SUITE_P(
    Headers, PluralForms,
    testing::Values(
        PluralCase{
            "Russian",
            "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 "
            ": n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n",
            true},
        PluralCase{"English", "Plural-Forms: nplurals=2; plural=n != 1;\n", true},
        PluralCase{"OneForm", "Plural-Forms: nplurals=1; plural=0;\n", true},
        // C takes only the branch it needs: a division there is never by zero.
        PluralCase{"DivisionInASkippedBranch", "Plural-Forms: nplurals=2; plural=n==0 ? 0 : 100/n > 1;\n", true},
        PluralCase{"ShortCircuit", "Plural-Forms: nplurals=2; plural=n!=0 && 5%n==0;\n", true},
        PluralCase{"DividesByZero", "Plural-Forms: nplurals=3; plural=n/0;\n", false},
        PluralCase{"RemainderByZeroAtOneNumber", "Plural-Forms: nplurals=3; plural=(n%(n-500)) > 0;\n", false},
        PluralCase{"FormPastTheCount", "Plural-Forms: nplurals=3; plural=n%4;\n", false},
        PluralCase{"FormPastTheCountOnlyLate", "Plural-Forms: nplurals=2; plural=n>999 ? 2 : 0;\n", false},
        PluralCase{"NoForms", "Plural-Forms: nplurals=0; plural=0;\n", false},
        PluralCase{"UnclosedBracket", "Plural-Forms: nplurals=2; plural=(n != 1;\n", false},
        PluralCase{"UnknownWord", "Plural-Forms: nplurals=2; plural=m != 1;\n", false},
        PluralCase{"NoFormula", "Plural-Forms: nplurals=2;\n", false},
        PluralCase{"NoPluralForms", "Content-Type: text/plain; charset=UTF-8\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of the tool beside a damaged catalogue speaks English, and a
// refusal stays a refusal (exit status 2), not a run that stops.
TEST(DamagedCatalogue, GivesEnglishTexts)
{
    TempFolder folder;
    fs::create_directories(folder.path / "bin");
    fs::create_directories(folder.path / "share/locale/ru/LC_MESSAGES");
    const fs::path tool = folder.path / "bin/klichkoplet-cli";
    fs::copy_file(KLICHKOPLET_CLI_PATH, tool);
    std::string mo = readAll(KLICHKOPLET_CATALOGUE_PATH);
    // Leaves room for a single 8-byte entry before the end of the file, so the translations table
    // runs out of it from the second text on.
    setWord(mo, 16, static_cast<std::uint32_t>(mo.size()) - 8);
    writeAll(folder.path / "share/locale/ru/LC_MESSAGES/klichkoplet-cli.mo", mo);

    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The environment asks for Russian, so that English texts below come from the rejected
    // catalogue and not from an English locale.
    clitest::Spawned run({"--field", "cv", "--count", "200", "--unique"}, null, {"LANGUAGE=ru", "LANG=ru_RU.UTF-8"},
                         tool.string());
    ::close(null);
    std::string err;
    EXPECT_EQ(run.finish(err), 2) << err;
    EXPECT_EQ(err,
              "klichkoplet-cli: --unique: these settings make only 120 distinct nicks, fewer than the "
              "200 asked\n");
}

}  // namespace
