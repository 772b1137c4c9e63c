// lettrail_maxrss: runs a command and writes its peak resident set size (KiB) and wall time
// (microseconds) to a file, "KIB US". bench/run uses it for the memory of a cold start when GNU
// time (/usr/bin/time) is not installed. wait4() gives the rusage of that one child, so the
// figure is never the peak of an earlier run, as RUSAGE_CHILDREN's maximum over all would be.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "-o") != 0) {
        std::fprintf(stderr, "usage: lettrail_maxrss -o FILE COMMAND [ARG...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("lettrail_maxrss: fork");
        return 2;
    }
    if (child == 0) {
        ::execvp(argv[3], argv + 3);
        std::perror("lettrail_maxrss: exec");
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) < 0) {
        std::perror("lettrail_maxrss: wait4");
        return 2;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror("lettrail_maxrss: the output file");
        return 2;
    }
    std::fprintf(out, "%ld %lld\n", usage.ru_maxrss, static_cast<long long>(micros));
    std::fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
