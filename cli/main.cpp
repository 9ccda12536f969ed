#include <malloc.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/Inputs.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/Report.h"
#include "cli/Tool.h"
#include "cli/Translation.h"

int main(int argc, char* argv[])
{
    // Preparing a run in the style of examples builds and drops tables of a
    // few megabytes one after another, and a page the system hands out
    // afresh costs more than the work done on it: freed memory is kept for
    // the next table instead of being given back at once.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    cli::catchInterrupts();
    cli::chooseLanguage();
    const std::vector<std::string> arguments(argv, argv + argc);

    cli::ParsedArguments parsed = cli::parseArguments(arguments);
    if (parsed.action == cli::ParsedArguments::Action::Run) {
        if (auto clash = cli::outputReplacesInput(parsed.options)) {
            parsed.action = cli::ParsedArguments::Action::UsageError;
            parsed.error = std::move(*clash);
        }
    }
    switch (parsed.action) {
    case cli::ParsedArguments::Action::Help:
        std::fputs(cli::forTerminal(cli::helpText()).c_str(), stdout);
        return std::fflush(stdout) == 0 ? cli::ExitMade : cli::ExitStopped;
    case cli::ParsedArguments::Action::Version:
        std::printf("klichkoplet-cli %s\n", KLICHKOPLET_VERSION);
        return std::fflush(stdout) == 0 ? cli::ExitMade : cli::ExitStopped;
    case cli::ParsedArguments::Action::UsageError:
        std::fputs(cli::forTerminal("klichkoplet-cli: " + parsed.error + '\n' + cli::usageHint()).c_str(), stderr);
        return cli::ExitUsage;
    case cli::ParsedArguments::Action::Run:
        break;
    }
    try {
        return cli::runTool(parsed.options, stdout, stderr);
    } catch (const std::exception& e) {
        std::fputs(cli::forTerminal(std::string("klichkoplet-cli: ") + e.what() + '\n').c_str(), stderr);
        return cli::ExitStopped;
    }
}
