/*
 * Takes a document from a pipe and hands it on only when it is whole. As root, pipeOf forks a
 * child that gives up its rights, opens the path as the caller and sends back a verdict, with the
 * descriptor if all went well, over a socket pair; otherwise it opens the path directly. Both ways
 * end in a check of the descriptor by the process that will use it. documentFrom then reads to the
 * end, with a bound on each wait, and checks length and digest.
 */
#include "rootside/input.h"

#include "rootside/failure.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Far beyond what a slow machine takes to start its writer, or to write the next part of a document.
constexpr int writerPatience = 60'000;
constexpr int piecePatience = 60'000;
// The group of nobody, for a user whom the system does not list: it gives no group's rights.
constexpr gid_t noGroup = 65534;

// Without O_NONBLOCK, opening a named pipe would block until a writer came; with it the open
// returns at once and the waiting is left to poll, which has a time limit. O_NOFOLLOW refuses a
// link only as the last part of the path.
constexpr int pipeFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
// What the opener says besides a cause: the path leads to something else, or to another user's pipe.
constexpr int notAPipe = -1;
// Negative, as errno values are positive, so that one int can carry either kind of verdict.
constexpr int notHis = -2;

// The cause, or 0 when `handle` is the caller's own pipe.
int judged(int handle, uid_t caller)
{
    struct stat status {};
    if (fstat(handle, &status) != 0)
        return errno;
    if (!S_ISFIFO(status.st_mode))
        return notAPipe;
    return status.st_uid == caller ? 0 : notHis;
}

[[noreturn]] void refuseFor(int cause)
{
    const std::string what = "The content did not come on a pipe of the user's own";
    if (cause == notAPipe)
        throw Refusal(what + ": it is not a pipe");
    if (cause == notHis)
        throw Refusal(what + ": it belongs to another user");
    // The cause may have come from the child, so this process's errno says nothing about it.
    throw Refusal(what + ": " + std::strerror(cause));
}

// Run in a child that has taken the caller's user and group: opens, judges, and sends the descriptor with the verdict.
[[noreturn]] void openAs(int socket, const std::string& path, uid_t caller, gid_t group)
{
    int cause = 0;
    Descriptor opened;
    // The user goes last: once root is given up, the process may no longer change its groups. The
    // attempt to become root again must fail, or the rights were not really dropped; a caller who
    // is root himself is exempt.
    if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(caller) != 0)
        cause = errno;
    else if (caller != 0 && setuid(0) == 0)
        cause = EPERM;
    if (cause == 0) {
        opened = Descriptor(open(path.c_str(), pipeFlags));
        cause = opened ? judged(opened.get(), caller) : errno;
    }
    // A descriptor needs some ordinary data to travel with on a stream socket, and the verdict
    // serves as that. On a failure it goes alone, without control data.
    iovec part{.iov_base = &cause, .iov_len = sizeof cause};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> space{};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    if (cause == 0) {
        message.msg_control = space.data();
        message.msg_controllen = space.size();
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        const int handle = opened.get();
        std::memcpy(CMSG_DATA(header), &handle, sizeof handle);
    }
    // _exit skips the exit handlers and the buffered output that the child inherited from its
    // parent.
    _exit(sendmsg(socket, &message, 0) == ssize_t(sizeof cause) ? 0 : 1);
}

Descriptor received(int socket)
{
    int cause = EIO;
    iovec part{.iov_base = &cause, .iov_len = sizeof cause};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> space{};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = space.data();
    message.msg_controllen = space.size();
    ssize_t got = -1;
    do {
        // Close-on-exec does not travel with a passed descriptor, so it is asked for again on
        // receipt.
        got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        failWithCause("The pipe could not be opened as the user");
    // Owned before the verdict is looked at, so that a refusal below closes whatever was passed.
    Descriptor handle;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
            header->cmsg_len == CMSG_LEN(sizeof(int))) {
            int passed = -1;
            std::memcpy(&passed, CMSG_DATA(header), sizeof passed);
            handle = Descriptor(passed);
        }
    }
    // Nothing is received when the child ended without answering, and a good verdict without a
    // descriptor is no use either.
    if (got != ssize_t(sizeof cause) || (cause == 0 && !handle))
        throw Refusal("The pipe could not be opened as the user");
    if (cause != 0)
        refuseFor(cause);
    return handle;
}

} // namespace

Descriptor pipeOf(const std::string& path, uid_t caller)
{
    Descriptor handle;
    if (geteuid() != 0) {
        // Already no more than someone's own rights.
        handle = Descriptor(open(path.c_str(), pipeFlags));
        if (!handle)
            refuseFor(errno);
    } else {
        const passwd* entry = getpwuid(caller);
        const gid_t group = entry != nullptr ? entry->pw_gid : noGroup;
        std::array<int, 2> ends{};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
            failWithCause("The pipe cannot be opened");
        Descriptor ours(ends[0]);
        Descriptor theirs(ends[1]);
        const pid_t opener = fork();
        if (opener < 0)
            failWithCause("The pipe cannot be opened");
        if (opener == 0)
            openAs(theirs.get(), path, caller, group);
        // While the parent held this end too, recvmsg would wait forever for a child that died
        // without sending.
        theirs = Descriptor();
        int ended = 0;
        try {
            handle = received(ours.get());
        } catch (...) {
            // The child is reaped on this way out as well, so that it does not stay as a zombie.
            waitpid(opener, &ended, 0);
            throw;
        }
        waitpid(opener, &ended, 0);
    }
    // Judged again here, by the side that acts on it.
    if (const int cause = judged(handle.get(), caller); cause != 0)
        refuseFor(cause);
    return handle;
}

std::string documentFrom(int input, std::size_t length, std::string_view digest)
{
    if (length == 0)
        throw Refusal("An empty document takes no configuration's place");
    std::string content;
    std::vector<char> block(1 << 16);
#ifndef __linux__
    const auto givingUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(writerPatience);
#endif
    // Each wait has its own limit, so a slow document may take longer in all. The read is never
    // asked for zero bytes: with a length of 10 and 10 bytes held, it asks for 10 + 1 - 10 = 1,
    // where 0 got means the end and 1 means too much.
    for (bool ended = false; !ended;) {
        pollfd waited{.fd = input, .events = POLLIN, .revents = 0};
        const int ready = poll(&waited, 1, content.empty() ? writerPatience : piecePatience);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            failWithCause("The content cannot be read");
        if (ready == 0 && content.empty())
            throw Refusal("No content came within " + std::to_string(writerPatience / 1000) + " seconds");
        if (ready == 0)
            throw Refusal("The content stopped coming after " + std::to_string(content.size()) + " of its " +
                          std::to_string(length) + " bytes");
        // One byte more than the document is enough to refuse it.
        const ssize_t got = read(input, block.data(), std::min(block.size(), length + 1 - content.size()));
        // The pipe does not block, so a read may find nothing even after poll reported it ready;
        // the loop goes back to waiting.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            failWithCause("The content cannot be read");
#ifndef __linux__
        // Elsewhere a pipe that no writer has opened yet may read as ended; Linux tells that apart in poll.
        if (got == 0 && content.empty() && (waited.revents & POLLIN) == 0) {
            // Here poll returns at once instead of timing out, so the clock sets the limit, and
            // the short sleep keeps the loop from spinning.
            if (std::chrono::steady_clock::now() > givingUp)
                throw Refusal("No content came within " + std::to_string(writerPatience / 1000) + " seconds");
            poll(nullptr, 0, 10);
            continue;
        }
#endif
        ended = got == 0;
        content.append(block.data(), std::size_t(got));
        if (content.size() > length)
            throw Refusal("More than the " + std::to_string(length) + " bytes of the document came");
    }
    if (content.empty())
        throw Refusal("No content arrived");
    if (content.size() < length)
        throw Refusal("Only " + std::to_string(content.size()) + " of the " + std::to_string(length) +
                      " bytes of the document came: its writer ended before it was all sent");
    // toHex gives small letters and the comparison is exact, so a digest in capitals would be
    // refused.
    const QByteArray sum =
        QCryptographicHash::hash(QByteArrayView(content.data(), qsizetype(content.size())), QCryptographicHash::Sha256)
            .toHex();
    if (std::string_view(sum.constData(), std::size_t(sum.size())) != digest)
        throw Refusal("The content that came is not the document that was sent: its digest differs");
    return content;
}
