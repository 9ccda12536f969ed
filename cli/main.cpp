#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/Interrupt.h"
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
    return cli::runCommandLine(std::vector<std::string>(argv, argv + argc), stdout, stderr);
}
