#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "cli/Inputs.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/Tool.h"
#include "cli/Translation.h"

int main(int argc, char* argv[])
{
    cli::catchInterrupts();
    // A QCoreApplication is a fifth of the tool's start-up, and only the
    // translation needs one: English, the tool's own language, goes without.
    std::optional<QCoreApplication> app;
    if (cli::translationWanted()) {
        app.emplace(argc, argv);
        cli::installTranslation(*app);
    }
    // The arguments are decoded as QCoreApplication would.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    cli::ParsedArguments parsed = cli::parseArguments(arguments);
    if (parsed.action == cli::ParsedArguments::Action::Run) {
        if (const auto clash = cli::outputReplacesInput(parsed.options)) {
            parsed.action = cli::ParsedArguments::Action::UsageError;
            parsed.error = clash->toStdString();
        }
    }
    switch (parsed.action) {
    case cli::ParsedArguments::Action::Help:
        std::fputs(cli::helpText().toUtf8().constData(), stdout);
        return cli::ExitMade;
    case cli::ParsedArguments::Action::Version:
        std::printf("klichkoplet-cli %s\n", KLICHKOPLET_VERSION);
        return cli::ExitMade;
    case cli::ParsedArguments::Action::UsageError:
        std::fprintf(stderr, "klichkoplet-cli: %s\n%s", parsed.error.c_str(),
                     cli::usageText().toUtf8().constData());
        return cli::ExitUsage;
    case cli::ParsedArguments::Action::Run:
        break;
    }
    try {
        return cli::runTool(parsed.options, stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "klichkoplet-cli: %s\n", e.what());
        return cli::ExitStopped;
    }
}
