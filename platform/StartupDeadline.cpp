#include "platform/StartupDeadline.h"

#ifdef _WIN32
StartupDeadline::StartupDeadline(unsigned, const std::string&) {}
StartupDeadline::~StartupDeadline() {}
#else
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>

namespace {
// A signal handler may only write(2), so the line is made up beforehand.
char failureLine[512];
std::size_t failureLength = 0;
timer_t timer;
bool armed = false;
struct sigaction previousAction;

void Expire(int) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, failureLine, failureLength);
    _exit(1);
}
}  // namespace

// A timer of its own rather than alarm(), so that an alarm set by whoever
// started the program survives the start-up.
StartupDeadline::StartupDeadline(unsigned seconds, const std::string& text) {
    const std::string line = "Torq: " + text + "\n";  // as ShowFailureBox writes it
    failureLength = std::min(line.size(), sizeof failureLine);
    std::memcpy(failureLine, line.data(), failureLength);

    struct sigaction action = {};
    action.sa_handler = Expire;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previousAction);
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    armed = timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
    itimerspec when = {};
    when.it_value.tv_sec = static_cast<time_t>(seconds);
    if (armed) timer_settime(timer, 0, &when, nullptr);
}

StartupDeadline::~StartupDeadline() {
    if (armed) timer_delete(timer);
    armed = false;
    sigaction(SIGALRM, &previousAction, nullptr);
}
#endif
