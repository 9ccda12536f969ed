#include <QCoreApplication>

#include <cstdio>

#include "Inputs.h"
#include "Interrupt.h"
#include "Options.h"
#include "Tool.h"
#include "Translation.h"

int main(int argc, char* argv[])
{
    cli::catchInterrupts();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("klichkoplet-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KLICHKOPLET_VERSION));
    cli::installTranslation(app);

    cli::ParsedArguments parsed = cli::parseArguments(QCoreApplication::arguments());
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
