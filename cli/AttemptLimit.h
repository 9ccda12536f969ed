#pragma once

#include "cli/Options.h"
#include "cli/Report.h"
#include "generation/NickChecks.h"
#include "generation/Run.h"

namespace cli {

// What the tool says when a run stopped at the attempt limit, instead of the
// window's message box: what rejected the run's candidates, the largest
// counts first, and what to change for each. Nothing for a run that ended
// otherwise.
void reportAttemptLimit(const Options& options, const gen::RunStats& stats, const gen::NickChecks::Rejections& checks,
                        Reporter& report);

}  // namespace cli
