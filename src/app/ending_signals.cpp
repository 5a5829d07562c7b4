#include "app/ending_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array endingSignals{SIGTERM, SIGINT, SIGHUP};
std::array<int, 2> pipeEnds{-1, -1};

void noteSignal(int number)
{
    const int earlier = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal that the loop has yet to read, which is all that it needs.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = earlier;
}

bool makePipe()
{
    if (pipe(pipeEnds.data()) != 0)
        return false;
    for (const int end : pipeEnds)
        if (fcntl(end, F_SETFD, FD_CLOEXEC) != 0 || fcntl(end, F_SETFL, O_NONBLOCK) != 0)
            return false;
    return true;
}

bool isIgnored(int number)
{
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handle(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

} // namespace

EndingSignals::EndingSignals()
{
    if (!makePipe())
        qFatal("No pipe can be made for the signals that end the program");
    connect(new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this), &QSocketNotifier::activated, this,
            &EndingSignals::readPending);
    // They stay until the process ends, with the pipe: a signal in the last steps of the end, which remove the
    // working folder, is then noted and left unread rather than cutting them short.
    for (const int number : endingSignals)
        if (!isIgnored(number))
            handle(number, noteSignal);
}

void EndingSignals::readPending()
{
    unsigned char byte = 0;
    int last = 0;
    while (read(pipeEnds[0], &byte, 1) == 1)
        last = byte;
    if (last != 0)
        emit received(last);
}
