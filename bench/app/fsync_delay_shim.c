/* Loaded with LD_PRELOAD by the frame benchmark: every fsync and fdatasync of the process first sleeps
   50 ms, the way a sync can on a headset's flash storage. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

static void slowDisk(void) {
    struct timespec pause = {0, 50 * 1000 * 1000};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

int fsync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    slowDisk();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    slowDisk();
    return real(fd);
}
