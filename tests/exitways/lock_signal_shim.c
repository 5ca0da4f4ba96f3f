/* Loaded into the game with LD_PRELOAD: the process sends itself SIGTERM
 * right after its first successful F_OFD_SETLK, the one-copy lock, so the
 * signal comes in the few calls between taking the lock and what follows.
 * glibc routes fcntl through fcntl64, and a program may call either. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>

typedef int (*fcntl_fn)(int, int, ...);

static atomic_int raised;

static int after(int cmd, int result)
{
    if (cmd == F_OFD_SETLK && result == 0 && !atomic_exchange(&raised, 1))
        raise(SIGTERM);
    return result;
}

/* The third argument, when there is one, is an int or a pointer: passed on
 * as a pointer-sized word, which carries either. */
static int forward(const char* name, fcntl_fn* next, int fd, int cmd, void* arg)
{
    if (!*next)
        *next = (fcntl_fn)dlsym(RTLD_NEXT, name);
    return after(cmd, (*next)(fd, cmd, arg));
}

int fcntl(int fd, int cmd, ...)
{
    static fcntl_fn next;
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return forward("fcntl", &next, fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...)
{
    static fcntl_fn next;
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return forward("fcntl64", &next, fd, cmd, arg);
}
