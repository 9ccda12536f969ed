/*
 * Works out from the environment which language and character set the user wants, and turns the
 * tool's texts into them. chooseLanguage sets two file-wide variables, the language and the
 * character set, and the other functions read them, so it has to run before any text is shown.
 * Texts travel as UTF-8: tr and trn fetch them, from gettext when Russian was chosen, and
 * forTerminal converts them last, just before they are written. gettext is set up only once
 * catalogueUsable has gone through the catalogue file, otherwise the texts stay as they stand in
 * the code.
 */
#include "cli/Translation.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr const char* Domain = "klichkoplet-cli";

// Stays English until chooseLanguage has found a usable Russian catalogue; tr and trn do not call
// gettext before that.
formats::Language chosen = formats::Language::English;

enum class Charset { Utf8, Koi8r, Ascii };
Charset charset = Charset::Utf8;

// The character set the locale's name gives: the first of LC_ALL, LC_CTYPE
// and LANG that is set. A name without one (ru_RU) is taken as UTF-8.
Charset charsetWanted()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next one is asked.
        if (!value || !*value)
            continue;
        const std::string_view name = value;
        if (name == "C" || name == "POSIX")
            return Charset::Ascii;
        const std::size_t dot = name.find('.');
        if (dot == std::string_view::npos)
            return Charset::Utf8;
        std::string code;
        // The code ends at a modifier such as @euro; without one, find gives npos and substr takes
        // the rest. Dashes and underscores go and capitals become small, so KOI8-R, koi8r and
        // KOI8_R all compare as "koi8r".
        for (const char c : name.substr(dot + 1, name.find('@') - dot - 1))
            if (c != '-' && c != '_')
                code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (code == "koi8r")
            return Charset::Koi8r;
        if (code == "ascii" || code == "ansix3.41968" || code == "646")
            return Charset::Ascii;
        return Charset::Utf8;
    }
    return Charset::Utf8;
}

// The small Russian letters а to я in KOI8-R's order from 0xC0; capitals
// are 0x20 above.
constexpr std::u32string_view Koi8Order = U"юабцдефгхийклмнопярстужвьызшэщчъ";

// Indexed by distance from а in alphabetical order. ё lies outside that run of code points, so
// latinOf handles it apart.
constexpr const char* Latin[32] = {"a",  "b",  "v",  "g",    "d",  "e", "zh", "z", "i",  "y", "k",
                                   "l",  "m",  "n",  "o",    "p",  "r", "s",  "t", "u",  "f", "kh",
                                   "ts", "ch", "sh", "shch", "\"", "y", "'",  "e", "yu", "ya"};

// The next code point of a UTF-8 text, or U+FFFD for a broken sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // How many bytes follow the lead byte; -1 marks a continuation byte (0x80 to 0xBF) where a
    // character should start.
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++at;
        return extra == 0 ? lead : U'\uFFFD';
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
    // For № (E2 84 96) c goes 0x2, 0x84, 0x2116.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + static_cast<std::size_t>(i)) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character right after a broken sequence is
            // still read.
            ++at;
            return U'\uFFFD';
        }
        c = (c << 6) | (byte(at + static_cast<std::size_t>(i)) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

// c must be a Russian letter, as forTerminal checks first: any other would index outside Latin.
// Only the first Latin letter is raised, so Щ gives "Shch"; the signs for ъ and ь have no capital
// and stay as they are.
std::string latinOf(char32_t c)
{
    const bool capital = c >= U'А' && c <= U'Я';
    const char32_t small = c == U'Ё' || c == U'ё' ? U'ё' : capital ? c + 0x20 : c;
    std::string text = small == U'ё' ? "yo" : Latin[small - U'а'];
    if (capital || c == U'Ё')
        text[0] = static_cast<char>(text[0] >= 'a' && text[0] <= 'z' ? text[0] - 0x20 : text[0]);
    return text;
}

// Signs the texts use that have no place in KOI8-R or ASCII.
const char* plainSign(char32_t c)
{
    switch (c) {
    case U'«': return "<<";
    case U'»': return ">>";
    case U'—': return "--";
    case U'–': return "-";
    case U'…': return "...";
    case U'№': return "No.";
    case U'×': return "x";
    default: return "?";
    }
}

enum class Verdict { English, Russian, PassOver };

Verdict verdictOf(std::string_view name)
{
    // Cuts ru_RU.UTF-8 down to "ru"; a name without any of these signs is compared whole.
    const std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    if (code == "ru")
        return Verdict::Russian;
    if (code == "en" || code == "C" || code == "POSIX")
        return Verdict::English;
    return Verdict::PassOver;
}

// LANGUAGE is a list in order of preference: "de:ru:en" passes over de and stops at ru. If no
// entry decides, the locale variables do, and there the first one set settles it, even when it
// names a language without a translation.
bool russianWanted()
{
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const Verdict v = verdictOf(rest.substr(0, colon));
            if (v != Verdict::PassOver)
                return v == Verdict::Russian;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return verdictOf(value) == Verdict::Russian;
    return false;
}

std::string localeFolder()
{
    std::string self(4096, '\0');
    // readlink writes no closing NUL, so the string is cut to the returned length. A program at
    // /usr/bin/x gives /usr/bin/../share/locale.
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0)
        return "/usr/share/locale";
    self.resize(static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return self.substr(0, slash) + "/../share/locale";
}

// The whole of a regular file of at most `limit` bytes, or nothing. A pipe
// or a device in its place is not opened for reading, so it cannot hang.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit)
{
    // O_NONBLOCK lets the open return at once on a pipe nobody writes to; the check for a regular
    // file then turns it away before any read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= limit) {
        std::string text(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // A file that shrank or failed midway comes up short and gives nothing, not a text padded
        // with NULs.
        if (done == text.size())
            bytes = std::move(text);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

bool catalogueUsable(const std::string& path)
{
    const std::optional<std::string> file = readSmallFile(path, std::size_t{16} << 20);
    // The header is seven words of four bytes; the reads up to word(24) below rely on this check.
    if (!file || file->size() < 28)
        return false;
    const std::string& bytes = *file;
    const std::uint64_t size = bytes.size();
    std::uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    const bool swapped = magic == 0xde120495u;
    if (magic != 0x950412deu && !swapped)
        return false;
    // Reads a word in the file's byte order, by memcpy because offsets need not be aligned. It
    // checks no bounds: the caller must know that at + 4 lies within the file.
    const auto word = [&](std::uint64_t at) {
        std::uint32_t w = 0;
        std::memcpy(&w, bytes.data() + at, 4);
        return swapped ? __builtin_bswap32(w) : w;
    };
    const std::uint32_t revision = word(4);
    // Held in 64 bits so that sums such as originals + 8 * strings cannot wrap around and pass the
    // size check.
    const std::uint64_t strings = word(8);
    const std::uint64_t originals = word(12);
    const std::uint64_t translations = word(16);
    const std::uint64_t hashSize = word(20);
    const std::uint64_t hashTable = word(24);
    // Revision 0 only: the tool's catalogue has no strings that depend on the system.
    if (revision != 0 || originals + 8 * strings > size || translations + 8 * strings > size
        || (hashSize > 0 && hashTable + 4 * hashSize > size))
        return false;
    // Every text lies within the file with its closing NUL.
    for (const std::uint64_t table : {originals, translations})
        for (std::uint64_t i = 0; i < strings; ++i) {
            // A table entry is two words, the length and then the offset. The closing NUL sits at
            // offset plus length, so that position itself must be below the file's size.
            const std::uint64_t length = word(table + 8 * i);
            const std::uint64_t at = word(table + 8 * i + 4);
            if (at + length >= size || bytes[at + length] != '\0')
                return false;
        }
    // Entries of the hash table are text numbers plus one.
    for (std::uint64_t i = 0; i < hashSize; ++i)
        if (word(hashTable + 4 * i) > strings)
            return false;
    // The header is the translation of the empty text.
    for (std::uint64_t i = 0; i < strings; ++i)
        if (word(originals + 8 * i) == 0)
            return pluralFormsUsable(
                std::string_view(bytes).substr(word(translations + 8 * i + 4), word(translations + 8 * i)));
    // Without a header there is no plural formula to check, so the catalogue is refused.
    return false;
}

std::string forTerminal(std::string_view utf8)
{
    if (charset == Charset::Utf8)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, at);
        const bool russian = (c >= U'А' && c <= U'я') || c == U'ё' || c == U'Ё';
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (russian && charset == Charset::Koi8r) {
            // Capitals А to Я lie 0x20 below their small letters in Unicode but above them in
            // KOI8-R. Д becomes д, fifth in Koi8Order, so 0xC4, and 0xE4 as a capital. Ё and ё sit
            // apart at 0xB3 and 0xA3.
            const char32_t small = c == U'Ё' ? U'ё' : c < U'а' && c != U'ё' ? c + 0x20 : c;
            const bool capital = small != c;
            const unsigned char code = small == U'ё' ? 0xA3 : static_cast<unsigned char>(0xC0 + Koi8Order.find(small));
            out += static_cast<char>(capital ? code + (small == U'ё' ? 0x10 : 0x20) : code);
        } else if (russian)
            out += latinOf(c);
        else
            out += plainSign(c);
    }
    return out;
}

void chooseLanguage()
{
    // Set before the language is settled, since English texts too go out through forTerminal.
    charset = charsetWanted();
    if (!russianWanted())
        return;
    // gettext trusts its catalogue; a damaged one leaves the texts English.
    const std::string folder = localeFolder();
    // bindtextdomain below gets the same folder, so the file checked here is the one gettext
    // opens.
    if (!catalogueUsable(folder + "/ru/LC_MESSAGES/" + Domain + ".mo"))
        return;
    chosen = formats::Language::Russian;
    // gettext follows LANGUAGE in any locale but "C"; C.UTF-8 is built in.
    // The system's own texts (strerror) come in UTF-8 too, not transliterated.
    for (const int category : {LC_MESSAGES, LC_CTYPE}) {
        // A null result means the named locale is not installed. Only these two categories change,
        // so number formatting keeps the locale it had.
        const char* locale = std::setlocale(category, "");
        if (!locale || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX")
            std::setlocale(category, "C.UTF-8");
    }
    ::setenv("LANGUAGE", "ru", 1);
    ::bindtextdomain(Domain, folder.c_str());
    ::bind_textdomain_codeset(Domain, "UTF-8");
}

formats::Language language() { return chosen; }

// The text is also the key of the catalogue, and comes back unchanged if it has no translation. It
// must not be empty: gettext answers an empty text with the catalogue's header.
const char* tr(const char* text)
{
    if (chosen == formats::Language::English)
        return text;
    return ::dgettext(Domain, text);
}

const char* trn(const char* one, const char* many, unsigned long n)
{
    if (chosen == formats::Language::English)
        return n == 1 ? one : many;
    return ::dngettext(Domain, one, many, n);
}

}  // namespace cli
