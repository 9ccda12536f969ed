/* Preloaded into klichkoplet-cli by its tests: opening with O_TMPFILE fails
 * as on file systems without it (NFS, vfat, many FUSE mounts), so that a nick
 * file is written through a named temporary file beside its target. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

/* The 64-bit variants take the same arguments, so one type serves both names of each pair. The
   pointers stay variadic because the functions they call are. */
typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);

static int refused(int flags)
{
    /* O_TMPFILE on Linux contains the O_DIRECTORY bit, so the whole mask is compared. A test for a
       nonzero result would also refuse a plain open of a directory. */
    if ((flags & O_TMPFILE) != O_TMPFILE)
        return 0;
    /* This is the error open gives on a file system without O_TMPFILE, so the caller takes the
       same path as it would there. */
    errno = EOPNOTSUPP;
    return 1;
}

static mode_t modeOf(int flags, va_list args)
{
    /* The third argument exists only when a file may be created, and reading one that was not
       passed is undefined. O_WRONLY | O_CREAT with 0644 gives 0644; O_RDONLY gives 0, which open
       then ignores. After va_arg has run here, the caller may do nothing with its own list but end
       it. */
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

/* Defines a function under the C library's own name, which a preloaded library puts ahead of the
   real one. A refused call returns before any file is touched. Others go to the next definition in
   search order, looked up by the same name on the first such call and kept in a static of that
   function; a plain lookup instead of RTLD_NEXT could find this wrapper again and recurse. */
#define OPEN(name)                                                                                                     \
    int name(const char* path, int flags, ...)                                                                         \
    {                                                                                                                  \
        static OpenFn next;                                                                                            \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = modeOf(flags, args);                                                                       \
        va_end(args);                                                                                                  \
        if (refused(flags))                                                                                            \
            return -1;                                                                                                 \
        if (!next)                                                                                                     \
            next = (OpenFn)dlsym(RTLD_NEXT, #name);                                                                    \
        return next(path, flags, mode);                                                                                \
    }

/* The same for calls relative to a directory: the descriptor goes through unchanged, so relative
   paths resolve as before. */
#define OPENAT(name)                                                                                                   \
    int name(int dir, const char* path, int flags, ...)                                                                \
    {                                                                                                                  \
        static OpenAtFn next;                                                                                          \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = modeOf(flags, args);                                                                       \
        va_end(args);                                                                                                  \
        if (refused(flags))                                                                                            \
            return -1;                                                                                                 \
        if (!next)                                                                                                     \
            next = (OpenAtFn)dlsym(RTLD_NEXT, #name);                                                                  \
        return next(dir, path, flags, mode);                                                                           \
    }

/* A program built for large file offsets calls the 64 names, so each spelling needs its own
   wrapper, or an open could slip past the refusal. */
OPEN(open)
OPEN(open64)
OPENAT(openat)
OPENAT(openat64)
