#include "web/Session.h"

#include <algorithm>

#include "formats/Cp1251.h"
#include "formats/Pattern.h"
#include "formats/Substitute.h"
#include "generation/AppError.h"
#include "generation/LikeEstimate.h"
#include "generation/LetterPlan.h"
#include "generation/LikeLengths.h"
#include "generation/Messages.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/RunSpace.h"
#include "generation/Spelling.h"
#include "web/Json.h"

namespace web {
namespace {

constexpr auto Russian = formats::Language::Russian;
// The sample and seed of the estimate of nicks in the style of examples.
constexpr std::uint64_t LikeSample = 100000;
constexpr std::uint32_t LikeSeed = 1;

// The Russian form for a number: "1 разный ник", "3 разных ника", "25 разных ников".
std::string counted(const std::string& number, const char* one, const char* few, const char* many)
{
    const int last = number.back() - '0';
    const int lastTwo = number.size() > 1 ? (number[number.size() - 2] - '0') * 10 + last : last;
    const char* word = (lastTwo >= 11 && lastTwo <= 14) ? many
        : last == 1                                     ? one
        : (last >= 2 && last <= 4)                      ? few
                                                        : many;
    return number + " " + word;
}

// An engine message in one line: a line break of its message box ends a
// sentence.
std::string sentence(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\r')
            out += out.ends_with('.') ? " " : ". ";
        else
            out += c;
    }
    return out;
}

Refusal unreadable(std::string control, const gen::AppError& e)
{
    return {std::move(control), "Не удалось прочитать файл: " + gen::withFullStop(e.what())};
}

// `spelled`: how many nicks keep to Russian spelling, or "" when not counted.
std::string spaceJson(const gen::NickSpace& space, std::int64_t count, const std::string& spelled)
{
    JsonObject json;
    if (!spelled.empty())
        json.field("spelled", spelled);
    json.field("kind", "space")
        .field("distinct", space.distinct.toString())
        .field("distinctExact", space.distinctExact)
        .field("log2", static_cast<double>(space.distinct.log2()));
    if (space.oneScript)
        json.field("oneScript", space.oneScript->toString());
    const double bits = static_cast<double>(space.collisionBits);
    // Exact, or bounds from the groups of chances when there are many.
    const gen::Repeats repeats = gen::expectedRepeats(space, count);
    json.field("bits", bits)
        .field("bitsExact", space.collisionExact)
        .field("chance", std::exp2(-bits))
        .field("repeats", static_cast<double>(repeats.low))
        .field("repeatsHigh", static_cast<double>(repeats.high))
        .field("repeatsExact", space.groupsExact && repeats.low == repeats.high)
        .field("count", count);
    return json.text();
}

}  // namespace

void Session::reset()
{
    host_ = std::make_unique<PageHost>(sink_);
    examples_ = gen::LikeExamples();
}

std::optional<Refusal> Session::setPattern(std::string_view utf8)
{
    host_->setMode(gen::Mode::Letters);
    const formats::Pattern pattern = formats::parsePattern(utf8);
    if (!pattern.ok())
        return Refusal{"pattern", "В шаблоне " + pattern.error.message(Russian) + "."};
    formats::applyPattern(pattern.positions, host_->field());
    for (std::size_t p = 0; p < pattern.fixed.size(); ++p)
        host_->shape().fixed[p] = pattern.fixed[p];
    return std::nullopt;
}

std::optional<Refusal> Session::setPieces(const std::string& path, int perNick, std::string_view separatorUtf8)
{
    host_->setMode(gen::Mode::Pieces);
    if (perNick < 1 || perNick > 16)
        return Refusal{"pieces", "Кусочков в нике: от 1 до 16."};
    host_->setPiecesPerNick(perNick);
    formats::TextError why;
    const std::optional<std::string> separator = formats::nickText(separatorUtf8, why);
    if (!separator)
        return Refusal{"separator", "Разделитель: " + formats::textErrorMessage(why, Russian) + "."};
    host_->shape().separator = *separator;
    try {
        if (host_->pieces().load(path) == gen::PiecesFile::LoadResult::TooFewLines)
            return Refusal{"pieces", sentence(gen::msg::TooFewPieces) + " (нужно хотя бы две строки)."};
    } catch (const gen::AppError& e) {
        return unreadable("pieces", e);
    }
    return std::nullopt;
}

std::optional<Refusal> Session::addExamples(const std::string& path)
{
    try {
        examples_.addFile(path);
    } catch (const gen::AppError& e) {
        return unreadable("like", e);
    }
    return std::nullopt;
}

std::optional<Refusal> Session::setLike(int order, std::optional<int> minLength, std::optional<int> maxLength,
                                        bool allowExamples)
{
    host_->setMode(gen::Mode::Like);
    if (order != gen::LikeRun::AutoOrder && (order < gen::LikeModel::MinOrder || order > gen::LikeModel::MaxOrder))
        return Refusal{"like", "Порядок: авто или от 1 до 6."};
    if ((minLength && (*minLength < 1 || *minLength > 32)) || (maxLength && (*maxLength < 1 || *maxLength > 32)))
        return Refusal{"min-length", "Длина: от 1 до 32, или пусто."};
    if (examples_.count() < 2)
        return Refusal{"like", "Нужно хотя бы два примера: непустые строки не длиннее 32 символов. "
                               "В выбранных файлах их " + std::to_string(examples_.count()) + "."};
    if (examples_.count() > gen::LikeExamples::MaxCount)
        return Refusal{"like", formats::substitute("Примеров больше %1: столько не поместится в модель.",
                                                   {std::to_string(gen::LikeExamples::MaxCount)})};
    if (minLength && maxLength && *minLength > *maxLength)
        return Refusal{"min-length", formats::substitute("Наименьшая длина %1 больше наибольшей %2.",
                                                         {std::to_string(*minLength), std::to_string(*maxLength)})};
    gen::LikeRun& like = host_->like();
    like.build(examples_, order);
    const gen::LengthRange lengths = gen::likeLengths(examples_, minLength, maxLength);
    like.minLength = lengths.min;
    like.maxLength = lengths.max;
    like.allowExamples = allowExamples;
    like.shapeLengths();
    return std::nullopt;
}

std::optional<Refusal> Session::addRules(const std::string& path)
{
    host_->rules().add(path);
    return std::nullopt;
}

std::optional<Refusal> Session::addTaken(const std::string& path)
{
    try {
        host_->checks().taken.load(path);
    } catch (const gen::AppError& e) {
        return unreadable("taken", e);
    }
    host_->setChecksOn(true);
    return std::nullopt;
}

void Session::setChecks(bool unique, bool singleScript, bool capitalize, bool russianSpelling, bool rulesIgnoreCase,
                        bool pronounceable)
{
    host_->checks().unique = unique;
    host_->checks().singleScript = singleScript;
    host_->checks().russianSpelling = russianSpelling;
    host_->checks().pronounceable = pronounceable;
    if (unique || singleScript || russianSpelling || pronounceable)
        host_->setChecksOn(true);
    host_->shape().capitalize = capitalize;
    host_->setRulesIgnoreCase(rulesIgnoreCase);
}

std::optional<Refusal> Session::shortfall()
{
    const gen::NickChecks& checks = host_->checks();
    const gen::ChecksShortfall s =
        gen::checksShortfall(*host_, {checks.unique, checks.singleScript, checks.russianSpelling, checks.pronounceable});
    using Kind = gen::ChecksShortfall::Kind;
    if (s.kind == Kind::MixedOnly)
        return Refusal{"single-script", "Каждый ник с этими настройками смешивает латинские и русские буквы, "
                                        "а отмечено «Одна азбука в нике»."};
    if (s.kind == Kind::Unspellable)
        return Refusal{"russian-spelling",
                       formats::substitute("Ни один ник с этими настройками%1 не пишется по правилам русского "
                                           "письма, а отмечено «Русское правописание».",
                                           {s.oneScript ? " в одной азбуке" : ""})};
    if (s.kind == Kind::Unsayable)
        return Refusal{"pronounceable", "Ни один ник с этими настройками не произносим так, чтобы пройти остальные "
                                        "проверки, а отмечено «Произносимые»."};
    if (s.kind == Kind::TooFew)
        return Refusal{"unique",
                       formats::substitute("С отметкой «Без повторов» нужно %1, а эти настройки дают %2 %3%4%5.",
                                           {counted(std::to_string(host_->count()), "ник", "ника", "ников"),
                                            s.exact ? "только" : "не больше",
                                            s.sayable ? counted(s.most.toString(), "разный произносимый ник",
                                                                "разных произносимых ника", "разных произносимых ников")
                                                      : counted(s.most.toString(), "разный ник", "разных ника",
                                                                "разных ников"),
                                            s.oneScript ? " в одной азбуке" : "",
                                            s.spelled ? " по правилам русского письма" : ""})};
    return std::nullopt;
}

std::string Session::run(std::uint32_t seed)
{
    JsonObject json;
    if (const std::optional<Refusal> refusal = shortfall())
        return json.field("outcome", "refused").field("control", refusal->control).field("text", refusal->text).text();
    gen::RunStats stats;
    gen::FixedClock clock(seed);
    gen::Lcg random;
    host_->startRun();
    std::string failure;
    try {
        gen::generate(*host_, random, clock, stats);
    } catch (const gen::AppError& e) {
        failure = gen::withFullStop(e.what());
    }
    host_->flush();
    const char* outcome = stats.outcome == gen::RunOutcome::Completed ? "completed"
        : stats.outcome == gen::RunOutcome::AttemptLimit              ? "limit"
                                                                      : "stopped";
    const gen::NickChecks::Rejections& r = host_->checks().rejections();
    const std::uint64_t byChecks =
        r.mixedScripts + r.spelling + r.pronounceable + r.taken + r.repeats + stats.rejectedLength
        + stats.rejectedExamples;
    std::string messages;
    for (const std::string& m : host_->messages())
        messages += sentence(m) + (m.ends_with('.') ? " " : ". ");
    if (!failure.empty())
        messages += failure;
    return json.field("outcome", failure.empty() ? outcome : "failed")
        .field("seed", static_cast<std::uint64_t>(stats.seed))
        .field("made", stats.made)
        .field("candidates", stats.candidates)
        .field("rules", stats.rejected - std::min(stats.rejected, byChecks))
        .field("length", stats.rejectedLength)
        .field("examples", stats.rejectedExamples)
        .field("mixed", r.mixedScripts)
        .field("spelling", r.spelling)
        .field("pronounceable", r.pronounceable)
        .field("taken", r.taken)
        .field("repeats", r.repeats)
        .field("text", messages)
        .text();
}

std::string Session::figures()
{
    if (host_->mode() != gen::Mode::Like) {
        // In letter mode with Russian spelling, also how many of the nicks
        // keep to it.
        std::string spelled;
        if (host_->mode() == gen::Mode::Letters && host_->checks().russianSpelling)
            spelled = gen::spelledNicks(gen::LetterPlan(host_->letterField(), host_->nickShape()),
                                        host_->checks().singleScript)
                          .toString();
        return spaceJson(gen::runSpace(*host_, true), host_->count(), spelled);
    }
    const gen::LikeRun& like = host_->like();
    const gen::LikeEstimate e = gen::estimateNicks(like, LikeSample, LikeSeed);
    return JsonObject()
        .field("kind", "like")
        .field("nicks", e.nicks)
        .field("error", e.nicks > 0 ? e.standardError / e.nicks : 0.0)
        .field("examples", static_cast<std::uint64_t>(examples_.count()))
        .field("minLength", like.minLength)
        .field("maxLength", like.maxLength)
        .field("allowExamples", like.allowExamples)
        .text();
}

}  // namespace web
