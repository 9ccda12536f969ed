#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Interrupt.h"
#include "cli/Tool.h"
#include "cli/Translation.h"

// The start and the end of the program's code, which the linker defines.
extern "C" const char __executable_start;
extern "C" const char etext;

namespace {

// Making even one nick runs code from most of the program, and the system
// maps it a block at a time, with a page fault each, which on a virtual
// machine costs more than mapping the whole of it in one call. A system
// without the call (before Linux 5.14) maps it as it goes, as before.
void mapCodeAtOnce()
{
#ifdef MADV_POPULATE_READ
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(&__executable_start) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(&etext);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ);
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
    mapCodeAtOnce();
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
