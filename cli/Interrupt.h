#pragma once

#include <csignal>

namespace cli {

// SIGINT, SIGTERM and SIGHUP only note that they came; the run looks at the
// note at every nick and stops there, so that an unfinished nick file is
// discarded rather than left half-written. Blocking writes are not restarted
// after such a signal.
void catchInterrupts();

namespace detail {
extern volatile std::sig_atomic_t caughtSignal;
}

// The number of the signal that asked the run to stop, or 0. Inline: the run
// asks at every nick.
inline int interruptSignal() { return detail::caughtSignal; }

// Thrown where the run notices the signal; not an error of the run.
struct Interrupted {
    int signal;
};

// Throws Interrupted once a signal has come.
inline void stopIfInterrupted()
{
    if (const int signal = interruptSignal())
        throw Interrupted{signal};
}

}  // namespace cli
