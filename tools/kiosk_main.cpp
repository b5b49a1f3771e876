// The panel PC's kiosk session runs the terminal through this program. It starts the
// terminal and waits for it and for every program the terminal leaves behind (the updater,
// and the terminal the updater starts again): it is their reaper, so they end here. When
// the last of them has ended, exit code 0 means the worker quit with "종료" and the session
// ends; an error (an exit code other than 0, or a crash) starts the terminal again after a
// pause. Stopped (SIGTERM, SIGHUP, SIGINT), it passes the signal on to everything it
// waits for, also to a terminal started in a session of its own.
//
//   talo-kiosk [--restart-delay SECONDS] PROGRAM [ARGUMENTS...]
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

volatile sig_atomic_t g_stopSignal = 0;

void onStop(int signal)
{
    g_stopSignal = signal;
}

void describe(int status, char* text, size_t size)
{
    if (WIFEXITED(status))
        std::snprintf(text, size, "exit code %d", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::snprintf(text, size, "signal %d", WTERMSIG(status));
    else
        std::snprintf(text, size, "status %d", status);
}

// The signal to every child of this process: orphans of the terminal included, whatever
// their session.
void passOn(int signal)
{
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    for (long pid; children >> pid;)
        kill(pid_t(pid), signal);
}

} // namespace

int main(int argc, char* argv[])
{
    int first = 1;
    unsigned delay = 3;
    if (argc > 2 && std::strcmp(argv[1], "--restart-delay") == 0) {
        delay = unsigned(std::strtoul(argv[2], nullptr, 10));
        first = 3;
    }
    if (first >= argc) {
        std::fputs("usage: talo-kiosk [--restart-delay SECONDS] PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    // Orphans of the terminal (the updater it hands over to, the terminal the updater
    // starts) become children of this process, so their end is seen here.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("talo-kiosk: subreaper");
        return 1;
    }
    // A process group of its own, so that passing a stop on to the group reaches the
    // terminal and never the program that started the session.
    setpgid(0, 0);
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;  // no restart: a waiting wait() returns on the signal
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        sigaction(s, &stop, nullptr);

    for (;;) {
        const pid_t terminal = fork();
        if (terminal < 0) {
            std::perror("talo-kiosk: fork");
            return 1;
        }
        if (terminal == 0) {
            for (int s : {SIGTERM, SIGHUP, SIGINT})
                std::signal(s, SIG_DFL);
            execv(argv[first], argv + first);
            std::perror(argv[first]);
            _exit(127);
        }
        int last = 0;
        bool forwarded = false;
        for (;;) {
            int status = 0;
            if (wait(&status) > 0) {
                last = status;
            } else if (errno != EINTR) {
                break;  // ECHILD: nothing of the terminal is left
            }
            if (g_stopSignal && !forwarded) {
                forwarded = true;
                kill(0, g_stopSignal);  // the terminal and whatever shares its process group
            }
            if (g_stopSignal)
                passOn(g_stopSignal);  // again after every end: orphans may have come to us
        }
        if (g_stopSignal)
            return 128 + g_stopSignal;
        if (WIFEXITED(last) && WEXITSTATUS(last) == 0)
            return 0;
        char text[64];
        describe(last, text, sizeof text);
        std::fprintf(stderr, "talo-kiosk: the terminal ended with %s; starting it again in %u s\n", text, delay);
        std::fflush(stderr);
        for (unsigned left = delay; left > 0 && !g_stopSignal;)
            left = sleep(left);
        if (g_stopSignal)
            return 128 + g_stopSignal;
    }
}
