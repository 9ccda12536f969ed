/*
 * Carries the page's settings into the engine and the engine's answers back as JSON. configure
 * starts from an empty host_ and examples_, reads the settings and loads the files they name; run
 * and figures then work on what it left there, so they come after a configure that refused
 * nothing. A setting that cannot be used comes back as a Refusal naming its control. run turns a
 * refusal or a throw into its JSON answer instead. fileFacts touches neither member and can be
 * called at any time.
 */
#include "web/Session.h"

#include <algorithm>
#include <cmath>

#include "formats/Cp1251.h"
#include "formats/Pattern.h"
#include "formats/Substitute.h"
#include "generation/Case.h"
#include "generation/Messages.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/RunFigures.h"
#include "generation/RunSpace.h"
#include "generation/StopCauses.h"
#include "generation/TextFile.h"
#include "generation/like/LikeRun.h"
#include "web/Json.h"
#include "web/JsonValue.h"

namespace web {
namespace {

constexpr auto Russian = formats::Language::Russian;
// The sample and seed of the estimate of nicks in the style of examples.
constexpr std::uint64_t LikeSample = 100000;
// A constant, unlike the seed that run takes, so that asking again for the same settings repeats
// the same sample.
constexpr std::uint32_t LikeSeed = 1;

// The Russian form for a number: "1 разный ник", "3 разных ника", "25 разных ников".
std::string counted(const std::string& number, const char* one, const char* few, const char* many)
{
    // Works on the digits themselves, so the number may be longer than an integer type holds;
    // there must be at least one digit. The last two are looked at because 11 to 14 break the rule
    // of the last: 22 takes few, but 112 ends in 12 and takes many.
    const int last = number.back() - '0';
    const int lastTwo = number.size() > 1 ? (number[number.size() - 2] - '0') * 10 + last : last;
    const char* word = (lastTwo >= 11 && lastTwo <= 14) ? many
        : last == 1                                     ? one
        : (last >= 2 && last <= 4)                      ? few
                                                        : many;
    return number + " " + word;
}

std::string spaceJson(const gen::RunFigures& figures, std::int64_t count)
{
    const gen::NickSpace& space = figures.space;
    JsonObject json;
    // Figures that were not worked out are left out of the answer. The big counts go through
    // toString and so arrive as JSON strings: a JavaScript number holds whole numbers exactly only
    // up to 2^53.
    if (figures.spelled)
        json.field("spelled", figures.spelled->toString());
    if (figures.sayable)
        json.field("sayable", figures.sayable->toString()).field("sayableCounted", figures.sayableCounted);
    if (figures.sayableShare)
        json.field("sayableShare", *figures.sayableShare).field("sayableSample", gen::RunFigures::SayableSample);
    json.field("kind", "space")
        .field("distinct", space.distinct.toString())
        .field("distinctExact", space.distinctExact)
        .field("log2", static_cast<double>(space.distinct.log2()));
    if (space.oneScript)
        json.field("oneScript", space.oneScript->toString());
    // Bits and chance are the same figure in two forms, chance = 2^-bits: 10 bits give 1/1024. If
    // the bits are infinite, JsonObject writes them as null and the chance is 0.
    const double bits = static_cast<double>(space.collisionBits);
    // Exact, or bounds from the groups of chances when there are many.
    const gen::Repeats& repeats = figures.repeats;
    json.field("bits", bits)
        .field("bitsExact", space.collisionExact)
        .field("chance", std::exp2(-bits))
        .field("repeats", static_cast<double>(repeats.low))
        .field("repeatsHigh", static_cast<double>(repeats.high))
        .field("repeatsExact", space.groupsExact && repeats.low == repeats.high)
        .field("count", count);
    return json.text();
}

// A number as a call from JavaScript to C takes it: truncated toward zero,
// and 0 for what is not a number.
double numberOf(const JsonValue* value)
{
    // A field the page left out arrives here as nullptr from get. The finite check catches numbers
    // such as 1e999, which the reader turns into infinity.
    if (!value || value->kind != JsonValue::Kind::Number || !std::isfinite(value->number))
        return 0;
    return std::trunc(value->number);
}

// Clamped before the cast, because converting a double outside the range of int is undefined:
// 3000000000 becomes 2147483647.
int intOf(const JsonValue* value) { return static_cast<int>(std::clamp(numberOf(value), -2147483648.0, 2147483647.0)); }

// A missing field and one of another kind both read as empty text, so the callers need no check of
// their own.
std::string textOf(const JsonValue* value)
{
    return value && value->kind == JsonValue::Kind::String ? value->text : std::string();
}

// On for true and for any number but 0. A missing field, null and a string, even "true", are off.
bool switchOf(const JsonValue* value)
{
    return value
        && ((value->kind == JsonValue::Kind::Bool && value->boolean)
            || (value->kind == JsonValue::Kind::Number && value->number != 0));
}

// The file a page's file id names.
std::string pathOf(const std::string& id) { return "/f/" + id; }

// A missing list, or a value that is not an array, gives no paths; otherwise the paths keep the
// page's order.
std::vector<std::string> pathsOf(const JsonValue* list)
{
    std::vector<std::string> paths;
    if (list && list->kind == JsonValue::Kind::Array)
        for (const JsonValue& id : list->items)
            paths.push_back(pathOf(textOf(&id)));
    return paths;
}

// A length of 0 or less is not given.
std::optional<int> lengthOf(const JsonValue* value)
{
    // Missing, null and text all come through intOf as 0, and 0.5 is cut to 0, so each of them
    // counts as no length. A negative length is dropped here too and is not refused later.
    const int length = intOf(value);
    return length > 0 ? std::optional<int>(length) : std::nullopt;
}

// The page's words for what rejected a run's candidates, and for what to
// change.
const char* causeWords(gen::StopCause cause)
{
    // There is no default, so that a compiler that warns of unhandled enumerators can point at a
    // cause added later; until it has words here, it gets the empty text below.
    switch (cause) {
    case gen::StopCause::Rules: return "правилами";
    case gen::StopCause::Examples: return "как примеры";
    case gen::StopCause::Taken: return "как занятые";
    case gen::StopCause::Repeats: return "как повторы";
    case gen::StopCause::Length: return "по длине";
    case gen::StopCause::MixedScripts: return "за смесь азбук";
    case gen::StopCause::Spelling: return "за правописание";
    case gen::StopCause::Unpronounceable: return "как непроизносимые";
    case gen::StopCause::Clusters: return "за стечения согласных или гласных длиннее, чем в примерах";
    }
    return "";
}

const char* adviceWords(gen::StopAdvice advice)
{
    // The names in «» also stand in the texts of shortfall, so a control that is renamed has to be
    // changed in both places.
    switch (advice) {
    case gen::StopAdvice::FewerRules: return "Уберите часть правил или возьмите правила подлиннее.";
    case gen::StopAdvice::FewerRulesOrCase:
        return "Уберите часть правил, возьмите правила подлиннее или снимите «Правила без учёта регистра».";
    case gen::StopAdvice::AllowExamples:
        return "Отметьте «Можно повторять примеры», возьмите порядок пониже или добавьте примеров.";
    case gen::StopAdvice::FewerTaken:
        return "Выберите настройки, которые дают больше ников, или уберите часть занятых имён.";
    case gen::StopAdvice::FewerRepeats:
        return "Попросите меньше ников или выберите настройки, которые дают больше разных ников.";
    case gen::StopAdvice::WiderLengths: return "Расширьте пределы длины.";
    case gen::StopAdvice::WiderLengthsOrOrder: return "Расширьте пределы длины или возьмите порядок пониже.";
    case gen::StopAdvice::OneScriptMoreOften:
        return "Выберите настройки, где ники чаще в одной азбуке, или снимите «Одна азбука в нике».";
    case gen::StopAdvice::SpellingPattern:
        return "Чередуйте согласные и гласные в шаблоне или снимите «Русское правописание».";
    case gen::StopAdvice::SpellingOrder: return "Возьмите порядок повыше или снимите «Русское правописание».";
    case gen::StopAdvice::SpellingPieces:
        return "Возьмите кусочки по правилам русского письма или снимите «Русское правописание».";
    case gen::StopAdvice::SayablePattern:
        return "Ставьте гласные между согласными в шаблоне или снимите «Произносимые».";
    case gen::StopAdvice::SayableOrder: return "Возьмите порядок повыше или снимите «Произносимые».";
    case gen::StopAdvice::SayablePieces:
        return "Возьмите кусочки, которые можно произнести, или снимите «Произносимые».";
    case gen::StopAdvice::LongerRuns:
        return "Добавьте примеров или возьмите примеры с более длинными стечениями согласных или гласных.";
    }
    return "";
}

// The causes of a run stopped at its attempt limit, the most common first.
std::string causesJson(const std::vector<gen::StopReason>& reasons)
{
    // The array is put together by hand, since JsonObject writes objects only. The order is that
    // of reasons, nothing is sorted here, and an empty list gives "[]".
    std::string json = "[";
    for (const gen::StopReason& r : reasons) {
        json += json.size() > 1 ? "," : "";
        json += JsonObject()
                    .field("why", causeWords(r.cause))
                    .field("count", r.count)
                    .field("advice", adviceWords(r.advice))
                    .text();
    }
    return json + "]";
}

}  // namespace

// Starts again with a new host and no examples, so that files, messages and settings of an earlier
// configure cannot mix with the next. References into the old host end here.
void Session::reset()
{
    host_ = std::make_unique<PageHost>(sink_);
    examples_ = gen::LikeExamples();
}

// Goes from cheap to costly: the text is parsed, the settings of the chosen mode are checked, and
// only then are files opened. The first refusal ends it.
std::optional<Refusal> Session::configure(std::string_view json)
{
    // Done before the text is even parsed, so a refused configure does not leave the earlier
    // settings in force.
    reset();
    const std::optional<JsonValue> parsed = JsonValue::parse(json);
    if (!parsed || parsed->kind != JsonValue::Kind::Object)
        return Refusal{"settings", "Настройки страницы не прочитаны."};
    const JsonValue& page = *parsed;
    gen::RunSettings settings;
    const std::string mode = textOf(page.get("mode"));
    // Any other word, or none at all, means letters.
    settings.mode = mode == "pieces" ? gen::Mode::Pieces : mode == "like" ? gen::Mode::Like : gen::Mode::Letters;
    // The table gives both the name of the page's field and the place in the settings, so a switch
    // added to it is read here without a change.
    for (const gen::SettingSwitch& s : gen::SettingSwitches)
        s.at(settings) = switchOf(page.get(s.name));
    settings.count = static_cast<std::int64_t>(numberOf(page.get("count")));
    settings.rulePaths = pathsOf(page.get("rules"));
    settings.checks.excludePaths = pathsOf(page.get("taken"));
    std::optional<Refusal> refusal;
    // Only the chosen mode's own fields are read. The page may send the others too, but a length,
    // for example, has no effect on letters or pieces.
    switch (settings.mode) {
    case gen::Mode::Letters: refusal = setPattern(textOf(page.get("pattern")), settings); break;
    case gen::Mode::Pieces:
        settings.piecesPath = pathOf(textOf(page.get("pieces")));
        settings.perNick = intOf(page.get("perNick"));
        if (settings.perNick < gen::MinPiecesPerNick || settings.perNick > gen::MaxPiecesPerNick)
            refusal = Refusal{
                "pieces",
                formats::substitute("Кусочков в нике: от %1 до %2.",
                                    {std::to_string(gen::MinPiecesPerNick), std::to_string(gen::MaxPiecesPerNick)})};
        else
            refusal = setSeparator(textOf(page.get("separator")), settings);
        break;
    case gen::Mode::Like:
        // Order and lengths are only taken over here; loadExamples checks them once the examples
        // are read.
        settings.like.paths = pathsOf(page.get("like"));
        settings.like.order = intOf(page.get("order"));
        settings.checks.minLength = lengthOf(page.get("minLength"));
        settings.checks.maxLength = lengthOf(page.get("maxLength"));
        break;
    }
    if (refusal)
        return refusal;
    // settings is moved from here on, which is why loadFiles is given the host's copy.
    host_->configure(std::move(settings));
    return loadFiles(host_->settings());
}

// Makes a sentence of the parser's message: a capital first letter and a full stop, if it has
// none. The capital is found by way of the letter's Windows-1251 byte, since upperCase works on
// bytes; a character without such a byte stays as it is. An empty message stays empty.
std::string patternMessage(const formats::PatternError& error)
{
    // The message starts with a small letter, to stand inside a sentence.
    const std::string text = error.message(Russian);
    const std::vector<char32_t> chars = formats::decodeUtf8(text);
    if (chars.empty())
        return text;
    std::string first;
    formats::appendUtf8(first, chars[0]);
    const std::optional<char> byte = formats::cp1251Byte(chars[0]);
    std::string out;
    formats::appendUtf8(out, byte ? formats::unicodeOf(gen::upperCase(static_cast<unsigned char>(*byte))) : chars[0]);
    // first holds the first character in UTF-8 again, so its size is the number of bytes to skip:
    // 2 for a Russian letter, 1 for a Latin one.
    out += text.substr(first.size());
    return out.ends_with('.') ? out : out + ".";
}

// Positions and fixed come from the same parse and are set together; a refused pattern leaves the
// settings untouched.
std::optional<Refusal> Session::setPattern(std::string_view utf8, gen::RunSettings& settings)
{
    const formats::Pattern pattern = formats::parsePattern(utf8);
    if (!pattern.ok())
        return Refusal{"pattern", patternMessage(pattern.error)};
    settings.pattern = pattern.positions;
    settings.fixed = pattern.fixed;
    return std::nullopt;
}

// The settings take the text that nickText returns, not the page's UTF-8. On refusal, why holds
// the reason.
std::optional<Refusal> Session::setSeparator(std::string_view utf8, gen::RunSettings& settings)
{
    formats::TextError why;
    const std::optional<std::string> separator = formats::nickText(utf8, why);
    if (!separator)
        return Refusal{"separator", "Разделитель: " + formats::textErrorMessage(why, Russian) + "."};
    settings.separator = *separator;
    return std::nullopt;
}

// Loads what the mode needs first, then rules, then taken names, and stops at the first refusal.
// The files after it stay unread, so the page hears of one problem at a time.
std::optional<Refusal> Session::loadFiles(const gen::RunSettings& settings)
{
    if (settings.mode == gen::Mode::Pieces) {
        // Too few lines is an ordinary result, not a throw, so it is carried out of the lambda in
        // a flag. Its refusal is not fresh, and the engine can go on being used.
        bool tooFew = false;
        if (std::optional<Refusal> refusal = catching("pieces", [&] {
                tooFew = host_->pieces().load(settings.piecesPath) == gen::PiecesFile::LoadResult::TooFewLines;
            }))
            return refusal;
        if (tooFew)
            return Refusal{"pieces", sentence(gen::msg::TooFewPieces) + " (нужно хотя бы две строки)."};
    }
    if (settings.mode == gen::Mode::Like)
        if (std::optional<Refusal> refusal = loadExamples(settings))
            return refusal;
    for (const std::string& path : settings.rulePaths)
        host_->rules().add(path);
    // The rule files are read at their first use; an empty candidate reads
    // them all now, so that a refused one is said before a run, not in it.
    if (std::optional<Refusal> refusal = catching("rules", [&] { host_->rules().matches({}); }))
        return refusal;
    for (const std::string& path : settings.checks.excludePaths)
        if (std::optional<Refusal> refusal = catching("taken", [&] { host_->checks().taken.load(path); }))
            return refusal;
    return std::nullopt;
}

// Adds the files, checks order, lengths and the number of examples, and builds the model last,
// because that is the step that can run out of memory.
std::optional<Refusal> Session::loadExamples(const gen::RunSettings& settings)
{
    // configure has emptied examples_ through reset, so the counts below cover these files alone.
    for (const std::string& path : settings.like.paths)
        if (std::optional<Refusal> refusal = catching("like", [&] { examples_.addFile(path); }))
            return refusal;
    const int order = settings.like.order;
    const std::optional<int> minLength = settings.checks.minLength;
    const std::optional<int> maxLength = settings.checks.maxLength;
    // The automatic order is let through before the range is looked at. The texts for order and
    // length spell their limits out in figures, so they have to change along with the constants.
    if (order != gen::LikeRun::AutoOrder && (order < gen::LikeModel::MinOrder || order > gen::LikeModel::MaxOrder))
        return Refusal{"like", "Порядок: авто или от 1 до 6."};
    // A length that is not given is never outside. Either length being wrong is reported at the
    // same control, min-length.
    const auto outside = [](std::optional<int> length) {
        return length && (*length < gen::MinNickLength || *length > gen::MaxNickLength);
    };
    if (outside(minLength) || outside(maxLength))
        return Refusal{"min-length", "Длина: от 1 до 32, или пусто."};
    if (examples_.count() < 2)
        return Refusal{"like",
                       "Нужно хотя бы два примера: непустые строки не длиннее 32 символов. "
                       "В выбранных файлах их "
                           + std::to_string(examples_.count()) + "."};
    if (examples_.count() > gen::LikeExamples::MaxCount)
        return Refusal{"like",
                       formats::substitute("Примеров больше %1: столько не поместится в модель.",
                                           {std::to_string(gen::LikeExamples::MaxCount)})};
    // Equal limits pass and ask for nicks of one length: 5 and 5 is fine, 8 and 5 is refused.
    if (minLength && maxLength && *minLength > *maxLength)
        return Refusal{"min-length",
                       formats::substitute("Наименьшая длина %1 больше наибольшей %2.",
                                           {std::to_string(*minLength), std::to_string(*maxLength)})};
    // Set in two ways: by prepareLikeRun when it gives up itself, and below when it throws. Both
    // lead to the same advice, so the text that catching made is dropped, and both are marked
    // fresh.
    bool refused = false;
    // Running out of memory while building is caught here in the module, not
    // by the engine's own catch.
    if (catching("like", [&] { refused = gen::prepareLikeRun(examples_, settings, host_->like()).refused; }))
        refused = true;
    if (refused)
        return Refusal{"like",
                       "Модель этих примеров не поместится в память: "
                       "выберите порядок меньше или возьмите меньше примеров.",
                       true};
    return std::nullopt;
}

// Asks before a run whether the settings can give what is wanted at all, so that a hopeless run is
// refused at once rather than after many attempts. Nothing has thrown, so none of these refusals
// is fresh.
std::optional<Refusal> Session::shortfall()
{
    const gen::ChecksShortfall s = gen::checksShortfall(*host_, host_->settings().checks);
    using Kind = gen::ChecksShortfall::Kind;
    if (s.kind == Kind::MixedOnly)
        return Refusal{"single-script",
                       "Каждый ник с этими настройками смешивает латинские и русские буквы, "
                       "а отмечено «Одна азбука в нике»."};
    // The inserted part brings its own leading space, so the sentence has no double space when it
    // is empty.
    if (s.kind == Kind::Unspellable)
        return Refusal{"russian-spelling",
                       formats::substitute("Ни один ник с этими настройками%1 не пишется по правилам русского "
                                           "письма, а отмечено «Русское правописание».",
                                           {s.oneScript ? " в одной азбуке" : ""})};
    if (s.kind == Kind::Unsayable)
        return Refusal{"pronounceable",
                       "Ни один ник с этими настройками не произносим так, чтобы пройти остальные "
                       "проверки, а отмечено «Произносимые»."};
    // With 1000 nicks wanted and exactly 26 possible, the text says «нужно 1000 ников, а эти
    // настройки дают только 26 разных ников»; when 26 is only an upper bound, «не больше» replaces
    // «только». The last two parts are empty unless those checks are on.
    if (s.kind == Kind::TooFew)
        return Refusal{
            "unique",
            formats::substitute(
                "С отметкой «Без повторов» нужно %1, а эти настройки дают %2 %3%4%5.",
                {counted(std::to_string(host_->count()), "ник", "ника", "ников"), s.exact ? "только" : "не больше",
                 s.sayable ? counted(s.most.toString(), "разный произносимый ник", "разных произносимых ника",
                                     "разных произносимых ников")
                           : counted(s.most.toString(), "разный ник", "разных ника", "разных ников"),
                 s.oneScript ? " в одной азбуке" : "", s.spelled ? " по правилам русского письма" : ""})};
    return std::nullopt;
}

// The nicks themselves go out through the sink while generate works; the returned JSON tells only
// how the run ended. A refused run ends before startRun and sends nothing.
std::string Session::run(std::uint32_t seed)
{
    JsonObject json;
    if (const std::optional<Refusal> refusal = shortfall())
        return json.field("outcome", "refused").field("control", refusal->control).field("text", refusal->text).text();
    gen::RunStats stats;
    // The seed reaches generate through the clock alone; random is handed over without one.
    gen::FixedClock clock(seed);
    gen::Lcg random;
    // Must come before generate: it clears the nick count and the messages, which would otherwise
    // run on from the last run.
    host_->startRun();
    std::string failure;
    if (const std::optional<Refusal> thrown = catching({}, [&] { gen::generate(*host_, random, clock, stats); }))
        failure = thrown->text;
    // The host looks at its batch only after every 1024th nick, so of 1500 nicks at least the last
    // 476 are still waiting here. It is done after a throw too, so the page gets the nicks made
    // until then.
    host_->flush();
    const char* outcome = stats.outcome == gen::RunOutcome::Completed ? "completed"
        : stats.outcome == gen::RunOutcome::AttemptLimit              ? "limit"
                                                                      : "stopped";
    const gen::NickChecks::Rejections& r = host_->checks().rejections();
    std::string messages;
    // Each message becomes a sentence with a space after it, and the reason for a failure, if
    // there is one, comes last.
    for (const std::string& m : host_->messages())
        messages += sentence(m) + (m.ends_with('.') ? " " : ". ");
    if (!failure.empty())
        messages += failure;
    // failed takes the place of the outcome in stats whenever generate threw. The causes are JSON
    // already and go in through raw, since field would quote them as text.
    return json.field("outcome", failure.empty() ? outcome : "failed")
        .field("seed", static_cast<std::uint64_t>(stats.seed))
        .field("made", stats.made)
        .field("candidates", stats.candidates)
        .raw("causes", causesJson(gen::stopReasons(host_->mode(), host_->rulesIgnoreCase(), stats, r)))
        .field("text", messages)
        .text();
}

// Answers in one of two shapes, told apart by "kind": letters and pieces have a space of nicks
// that can be counted or bounded, while nicks in the style of examples are estimated from a
// sample.
std::string Session::figures()
{
    if (host_->mode() != gen::Mode::Like)
        return spaceJson(gen::runFigures(*host_, host_->count(), host_->settings().checks), host_->count());
    // Built by loadExamples, so this branch needs a configure that succeeded.
    const gen::LikeRun& like = host_->like();
    const gen::LikeEstimate e =
        gen::estimateNicks(like, LikeSample, LikeSeed, {}, host_->settings().checks.pronounceable);
    JsonObject json;
    // Errors are given as a share of the estimate: 500 in 50000 is 0.01. With an estimate of 0 the
    // share is set to 0, as the division would have no finite result and be written as null.
    if (e.sayableNicks)
        json.field("sayable", *e.sayableNicks)
            .field("sayableError", *e.sayableNicks > 0 ? e.sayableError / *e.sayableNicks : 0.0);
    return json.field("kind", "like")
        .field("nicks", e.nicks)
        .field("error", e.nicks > 0 ? e.standardError / e.nicks : 0.0)
        .field("examples", static_cast<std::uint64_t>(examples_.count()))
        .field("minLength", like.minLength)
        .field("maxLength", like.maxLength)
        .field("allowExamples", like.allowExamples)
        .text();
}

// The answer has either "refused" or the facts. fresh is written as a plain true, since catching
// sets it in each refusal it makes.
std::string Session::fileFacts(const std::string& path)
{
    gen::TextFacts facts;
    if (const std::optional<Refusal> refusal = catching({}, [&] { facts = gen::readTextFile(path).facts; }))
        return JsonObject().field("refused", refusal->text).field("fresh", true).text();
    return JsonObject()
        .field("encoding", gen::encodingName(facts.encoding))
        .field("byteOrderMark", facts.byteOrderMark)
        .field("lines", facts.lines)
        .field("unmapped", facts.unmapped)
        .field("illFormed", facts.illFormed)
        .field("firstIllFormedLine", facts.firstIllFormedLine)
        .field("otherLines", facts.otherLines)
        .field("firstOtherLine", facts.firstOtherLine)
        .field("innerMarks", facts.innerMarks)
        .text();
}

}  // namespace web
