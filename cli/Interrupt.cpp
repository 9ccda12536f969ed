#include "cli/Interrupt.h"

#include <csignal>
#include <initializer_list>

namespace cli {

volatile std::sig_atomic_t detail::caughtSignal = 0;

namespace {

extern "C" void noteSignal(int signal)
{
    if (detail::caughtSignal == 0)
        detail::caughtSignal = signal;
}

}  // namespace

void catchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a write blocked on a full pipe returns
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored by whoever started the tool (nohup, a background
        // job) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace cli
