#include <QString>
#include <QStringList>

#include <cstdio>

#include "Options.h"
#include "Tool.h"

int main(int argc, char* argv[])
{
    // No QCoreApplication: nothing here needs one, and making it is a fifth
    // of the tool's start-up. The arguments are decoded as it would.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const cli::ParsedArguments parsed = cli::parseArguments(arguments);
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
