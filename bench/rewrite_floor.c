/* The least a safe rewrite of a file can cost: a temporary file beside it, the whole content
 * copied into it, fsync, the old permission bits, rename over the file and fsync of the
 * directory; no parsing and no change. bench/run.sh measures every tool's rewrite against it.
 * Written in C so that starting it costs no more than starting any small program.
 *
 *     rewrite_floor FILE
 *
 * Exit status: 0 rewritten, 1 a step failed (the file is unchanged), 2 usage. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The same block size the profile library reads and writes with. */
enum { BLOCK_SIZE = 64 * 1024 };

static char block[BLOCK_SIZE];

static int fail(const char* step, const char* temporary) {
    fprintf(stderr, "rewrite_floor: %s: %s\n", step, strerror(errno));
    if (temporary != NULL) {
        unlink(temporary);
    }
    return 1;
}

static int write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return 0;
        }
        data += written;
        size -= (size_t)written;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: rewrite_floor FILE\n");
        return 2;
    }
    const char* path = argv[1];
    const char* slash = strrchr(path, '/');
    char directory[PATH_MAX];
    char temporary[PATH_MAX];
    int length = 0;
    if (slash == NULL) {
        snprintf(directory, sizeof directory, ".");
        length = snprintf(temporary, sizeof temporary, ".%s.XXXXXX", path);
    } else {
        snprintf(directory, sizeof directory, "%.*s", (int)(slash - path + 1), path);
        length = snprintf(temporary, sizeof temporary, "%s.%s.XXXXXX", directory, slash + 1);
    }
    if (length < 0 || (size_t)length >= sizeof temporary) {
        errno = ENAMETOOLONG;
        return fail("temporary name", NULL);
    }

    int in = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (in < 0 || fstat(in, &status) != 0) {
        return fail("open", NULL);
    }
    int out = mkostemp(temporary, O_CLOEXEC);
    if (out < 0) {
        return fail("mkostemp", NULL);
    }
    for (;;) {
        ssize_t got = read(in, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail("read", temporary);
        }
        if (got == 0) {
            break;
        }
        if (!write_all(out, block, (size_t)got)) {
            return fail("write", temporary);
        }
    }
    close(in);
    if (fsync(out) != 0) {
        return fail("fsync", temporary);
    }
    if (fchmod(out, status.st_mode & 07777) != 0) {
        return fail("fchmod", temporary);
    }
    if (close(out) != 0) {
        return fail("close", temporary);
    }
    if (rename(temporary, path) != 0) {
        return fail("rename", temporary);
    }
    int dir = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)fsync(dir);
        close(dir);
    }
    return 0;
}
