#include "generation/Run.h"

#include <array>
#include <optional>
#include <string>
#include <typeinfo>

#include "generation/LetterPlan.h"
#include "generation/Messages.h"
#include "generation/NickChecks.h"
#include "generation/PiecesFile.h"
#include "generation/Pronounce.h"
#include "generation/RuleFiles.h"
#include "generation/like/LikeRun.h"

namespace gen {
namespace {

// Shared frame of the modes: counts attempts and accepts nicks.
class Making {
public:
    Making(RunHost& host, RunStats& stats, std::uint16_t limit, std::int64_t count, const LikeRun* like = nullptr)
        : host_(host), stats_(stats), checks_(host.nickChecks()), limit_(limit), count_(count), like_(like)
    {
        if (checks_)
            checks_->startRun(count);
    }

    // Raises the attempt counter; false (after the error) once over the limit.
    bool nextAttempt()
    {
        ++attempts_;
        if (attempts_ > limit_) {
            stats_.outcome = RunOutcome::AttemptLimit;
            host_.showError(msg::AttemptLimit);
            return false;
        }
        ++stats_.candidates;
        return true;
    }

    // Offers a candidate; true when the run has made all its nicks. A run in
    // the style of examples gives the candidate's FoldedHash too, a draw
    // below LikeRun::KeepScale that decides whether its length is kept, and
    // whether it has a run of letters longer than the examples'.
    bool offer(std::string_view candidate, std::uint64_t foldedHash = 0, std::uint32_t lengthDraw = 0,
               bool longerRuns = false)
    {
        // The lengths before the rules, as a run in the style of examples
        // always had them; the other checks after.
        if (!likeAccepts(candidate, foldedHash, lengthDraw, longerRuns)
            || (checks_ && !checks_->fitsLength(candidate))) {
            ++stats_.rejected;
            return false;
        }
        if (!checkNik(host_, candidate)) {
            ++stats_.rejectedRules;
            ++stats_.rejected;
            return false;
        }
        if (checks_ && !checks_->accept(candidate)) {
            ++stats_.rejected;
            return false;
        }
        host_.appendNick(candidate);
        ++made_;
        stats_.made = static_cast<std::uint64_t>(made_);
        host_.setGaugeProgress(made_);
        attempts_ = 0;
        if (made_ >= count_) {
            stats_.outcome = RunOutcome::Completed;
            return true;
        }
        return false;
    }

    std::int64_t made() const { return made_; }

private:
    // The checks of a run in the style of examples, cheapest first.
    bool likeAccepts(std::string_view candidate, std::uint64_t foldedHash, std::uint32_t lengthDraw, bool longerRuns)
    {
        if (!like_)
            return true;
        if (!like_->keepsLength(candidate.size(), lengthDraw)) {
            ++stats_.rejectedLength;
            return false;
        }
        if (longerRuns) {
            ++stats_.rejectedClusters;
            return false;
        }
        if (!like_->allowExamples && like_->examples.contains(candidate, foldedHash)) {
            ++stats_.rejectedExamples;
            return false;
        }
        return true;
    }

    RunHost& host_;
    RunStats& stats_;
    NickChecks* checks_;
    std::uint16_t limit_;
    std::int64_t count_;
    const LikeRun* like_;
    std::uint16_t attempts_ = 0;
    std::int64_t made_ = 0;
};

std::int64_t runLetters(RunHost& host, RandomSource& random, RunStats& stats)
{
    const NickShape& shape = host.nickShape();
    const LetterPlan plan(host.letterField(), shape);
    Making making(host, stats, LetterAttemptLimit, host.count());
    // Pronounceable nicks are drawn from among themselves where there are any;
    // otherwise the check refuses every candidate until the attempt limit.
    NickChecks* checks = host.nickChecks();
    std::optional<SayableDraw> sayable;
    if (checks && checks->pronounceable) {
        sayable.emplace(plan);
        checks->judgedByTheDraw(sayable->any());
        if (!sayable->any())
            sayable.reset();
    }
    std::string candidate;
    candidate.reserve(MaxNickLength);
    while (making.nextAttempt()) {
        candidate.clear();
        if (sayable)
            sayable->draw(random, candidate);
        else
            for (int p = 0; p < plan.width; ++p)
                candidate.push_back(letterFor(plan.positions[p], random));
        if (shape.capitalize)
            capitalizeFirstLetter(candidate);
        if (making.offer(candidate))
            break;
    }
    return making.made();
}

// Appends as much of `text` as fits into a nick.
void appendCut(std::string& nick, std::string_view text) { nick.append(text.substr(0, MaxNickLength - nick.size())); }

// Returns -1 when one of piece mode's own checks stopped the run.
std::int64_t runPieces(RunHost& host, RandomSource& random, RunStats& stats)
{
    PiecesFile& pieces = host.piecesFile();
    if (!pieces.loaded()) {
        host.showMessage(msg::NoPiecesFile);
        return -1;
    }
    if (host.ruleFiles().contains(pieces.path())) {
        host.showMessage(msg::PiecesIsRuleFile);
        return -1;
    }
    const NickShape& shape = host.nickShape();
    Making making(host, stats, PieceAttemptLimit, host.count());
    std::string candidate;
    candidate.reserve(MaxNickLength);
    while (making.nextAttempt()) {
        candidate.clear();
        const int k = host.piecesPerNick();
        pieces.refresh();
        for (int i = 0; i < k; ++i) {
            const std::string_view piece = pieces.line(random.draw(pieces.count()));
            if (i > 0)
                appendCut(candidate, shape.separator);
            appendCut(candidate, piece);
        }
        if (shape.capitalize)
            capitalizeFirstLetter(candidate);
        if (making.offer(candidate))
            break;
    }
    return making.made();
}

// Each candidate in the style of examples takes its draws from a block of
// its own, this many of the run's draws from the block's start whatever it
// uses of them: the model's steps, then the last draw, which decides
// whether its length is kept. With the program's generator the blocks'
// starts are known ahead, so that several candidates are drawn side by side.
constexpr std::uint32_t DrawsPerCandidate = 2 * LikeModel::MaxSteps + 1;

// Nicks drawn from a model of examples; -1 when the host has none.
std::int64_t runLike(RunHost& host, RandomSource& random, RunStats& stats)
{
    const LikeRun* like = host.likeRun();
    if (!like || !like->model.built())
        return -1;
    const NickShape& shape = host.nickShape();
    Making making(host, stats, LikeAttemptLimit, host.count(), like);
    const std::size_t limit = like->drawLimit();
    std::string capitalized;
    // True when the run has made all its nicks.
    const auto offer = [&](std::string_view candidate, std::uint64_t foldedHash, std::uint32_t lengthDraw,
                           bool longerRuns) {
        if (shape.capitalize) {
            capitalized.assign(candidate);
            capitalizeFirstLetter(capitalized);
            candidate = capitalized;
        }
        return making.offer(candidate, foldedHash, lengthDraw, longerRuns);
    };

    if (typeid(random) == typeid(Lcg)) {
        auto& lcg = static_cast<Lcg&>(random);
        constexpr Lcg::Jump toNextBlock = Lcg::jump(DrawsPerCandidate);
        std::array<std::uint32_t, LikeModel::Lanes> blocks{};
        std::array<LikeModel::Drawn, LikeModel::Lanes> drawn;
        std::uint32_t block = lcg.seed();
        for (;;) {
            for (std::uint32_t& start : blocks) {
                start = block;
                block = toNextBlock(block);
            }
            like->model.makeSideBySide(blocks, limit, drawn, LikeModel::Tables::Weighted);
            for (std::size_t l = 0; l < drawn.size(); ++l) {
                // The generator is left where the next candidate would start.
                if (!making.nextAttempt()) {
                    lcg.reseed(blocks[l]);
                    return making.made();
                }
                // The block's last draw: the seed that starts the next block.
                const std::uint32_t lengthDraw = toNextBlock(blocks[l]) >> 16;
                const bool longerRuns = drawn[l].longerRuns || !like->longestRuns.keepsVowel(drawn[l].view());
                if (offer(drawn[l].view(), drawn[l].hash, lengthDraw, longerRuns)) {
                    lcg.reseed(toNextBlock(blocks[l]));
                    return making.made();
                }
            }
        }
    }

    // Any other source, a candidate at a time.
    std::array<char, MaxNickLength> text{};
    while (making.nextAttempt()) {
        std::size_t used = 0;
        const std::string_view candidate(
            text.data(), like->model.make(random, text.data(), limit, used, LikeModel::Tables::Weighted));
        for (; used + 1 < DrawsPerCandidate; ++used)
            random.draw(1);
        const std::uint32_t lengthDraw = random.draw(LikeRun::KeepScale);
        if (offer(candidate, FoldedHash::of(candidate), lengthDraw, !like->keepsRuns(candidate)))
            break;
    }
    return making.made();
}

// The first position with neither a tick nor a fixed character, or 0.
int firstOpenPosition(const LetterField& field, const NickShape& shape)
{
    for (int p = 1; p <= field.placeWidth(); ++p)
        if (!shape.fixed[p - 1] && !field.anyTicked(p))
            return p;
    return 0;
}

}  // namespace

bool checkNik(RunHost& host, std::string_view candidate)
{
    if (!host.rulesOn())
        return true;
    return !host.ruleFiles().matches(candidate);
}

void generate(RunHost& host, RandomSource& random, Clock& clock, RunStats& stats)
{
    stats = RunStats{};
    if (host.rulesOn() && host.ruleFiles().empty()) {
        host.showMessage(msg::NoRuleFiles);
        return;
    }
    host.setGaugeMax(host.count());
    const Mode mode = host.mode();
    const LetterField& field = host.letterField();
    if (mode == Mode::Letters && !field.exists()) {
        host.showMessage(msg::NoField);
        return;
    }
    if (const int p = firstOpenPosition(field, host.nickShape()); p != 0) {
        host.showMessage(std::string(msg::NothingTicked) + std::to_string(p));
        return;
    }

    stats.seed = clock.seedNow();
    random.reseed(stats.seed);
    // The files are looked at during a run at most once a millisecond, but a
    // run always starts from them as they are.
    host.ruleFiles().setIgnoreCase(host.rulesIgnoreCase());
    host.ruleFiles().checkAtNextUse();
    host.piecesFile().checkAtNextUse();

    const std::int64_t made = mode == Mode::Letters ? runLetters(host, random, stats)
        : mode == Mode::Pieces                      ? runPieces(host, random, stats)
                                                    : runLike(host, random, stats);
    if (made < 0)
        return;

    // Select the run's first nick. After the attempt limit this is the first
    // of the nicks made, not a position counted back from the full count; a
    // run that made none leaves the selection alone.
    if (made > 0)
        host.setSelectedIndex(host.itemCount() - made);
}

}  // namespace gen
