#include "cli/Translation.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include <libintl.h>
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

}  // namespace

void chooseLanguage()
{
    if (!russianWanted())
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
    ::bindtextdomain(Domain, localeFolder().c_str());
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
