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

formats::Language chosen = formats::Language::English;

enum class Verdict { English, Russian, PassOver };

Verdict verdictOf(std::string_view name)
{
    const std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    if (code == "ru")
        return Verdict::Russian;
    if (code == "en" || code == "C" || code == "POSIX")
        return Verdict::English;
    return Verdict::PassOver;
}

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
    if (!file || file->size() < 28)
        return false;
    const std::string& bytes = *file;
    const std::uint64_t size = bytes.size();
    std::uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    const bool swapped = magic == 0xde120495u;
    if (magic != 0x950412deu && !swapped)
        return false;
    const auto word = [&](std::uint64_t at) {
        std::uint32_t w = 0;
        std::memcpy(&w, bytes.data() + at, 4);
        return swapped ? __builtin_bswap32(w) : w;
    };
    const std::uint32_t revision = word(4);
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
            const std::uint64_t length = word(table + 8 * i);
            const std::uint64_t at = word(table + 8 * i + 4);
            if (at + length >= size || bytes[at + length] != '\0')
                return false;
        }
    // Entries of the hash table are text numbers plus one.
    for (std::uint64_t i = 0; i < hashSize; ++i)
        if (word(hashTable + 4 * i) > strings)
            return false;
    return true;
}

void chooseLanguage()
{
    if (!russianWanted())
        return;
    // gettext trusts its catalogue; a damaged one leaves the texts English.
    const std::string folder = localeFolder();
    if (!catalogueUsable(folder + "/ru/LC_MESSAGES/" + Domain + ".mo"))
        return;
    chosen = formats::Language::Russian;
    // gettext follows LANGUAGE in any locale but "C"; C.UTF-8 is built in.
    // The system's own texts (strerror) come in UTF-8 too, not transliterated.
    for (const int category : {LC_MESSAGES, LC_CTYPE}) {
        const char* locale = std::setlocale(category, "");
        if (!locale || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX")
            std::setlocale(category, "C.UTF-8");
    }
    ::setenv("LANGUAGE", "ru", 1);
    ::bindtextdomain(Domain, folder.c_str());
    ::bind_textdomain_codeset(Domain, "UTF-8");
}

formats::Language language() { return chosen; }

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
