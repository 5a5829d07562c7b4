// Run as root by the password route, it puts the bytes on its standard input in the place of one file, all or nothing:
//
//   ombrelin-replace [--input PIPE] save TARGET DEVICE INODE
//       Replaces TARGET only while it is the file that the program opened, DEVICE and INODE; never makes one.
//   ombrelin-replace [--input PIPE] new TARGET DEVICE INODE UMASK
//       For Save As: DEVICE and INODE are the folder's; a TARGET that is not there is made as under UMASK (octal).
//
// TARGET is bytes, with no link in its last part. Once the new file is in place it says "Replaced DEVICE INODE" of it
// on standard output, and nothing else there; the caller tells a run killed between the rename and that line by the
// file itself. Any other end says why on standard error, with the earlier file as it was.
//
// It reads no file by a name that the caller gives: where the route to root hands on no standard input, PIPE is a
// named pipe that the caller made and writes.

#include "rootside/failure.h"
#include "rootside/replace.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No configuration comes near this; it bounds what a caller can make root hold.
constexpr std::size_t largestContent = 256 << 20;

template <typename Number>
Number numberIn(std::string_view text, int base, std::string_view what)
{
    Number number{};
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        throw Refusal("The " + std::string(what) + " " + shown(text) + " is not a number");
    return number;
}

// pkexec names the user who asked for the rights.
uid_t caller()
{
    const char* said = std::getenv("PKEXEC_UID");
    return said == nullptr ? uid_t(-1) : numberIn<uid_t>(said, 10, "user");
}

// Only a pipe, made by the user who asked; a name that leads to a file would have root read it for him.
int openedPipe(const std::string& path)
{
    const int probe = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (probe < 0 || fstat(probe, &status) != 0 || !S_ISFIFO(status.st_mode) || status.st_uid == 0 ||
        (caller() != uid_t(-1) && status.st_uid != caller()))
        throw Refusal("The content did not come on a pipe of the user's own");
    // Open, the pipe waits for its writer and then gives all that he writes, even where he has not opened it yet.
    const int flags = fcntl(probe, F_GETFL);
    if (flags < 0 || fcntl(probe, F_SETFL, flags & ~O_NONBLOCK) != 0)
        failWithCause("The pipe cannot be read");
    return probe;
}

std::string contentFrom(int input)
{
    std::string content;
    std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t got = read(input, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failWithCause("The content cannot be read");
        if (got == 0)
            break;
        if (content.size() + size_t(got) > largestContent)
            throw Refusal("The content is larger than any configuration");
        content.append(block.data(), size_t(got));
    }
    // However it went wrong on the way, an empty file takes no configuration's place.
    if (content.empty())
        throw Refusal("No content arrived");
    return content;
}

Request requestOf(const std::vector<std::string_view>& words)
{
    const bool makes = !words.empty() && words[0] == "new";
    if (words.size() != (makes ? 5U : 4U) || (!makes && words[0] != "save"))
        throw Refusal(
            "usage: ombrelin-replace [--input PIPE] save TARGET DEVICE INODE | new TARGET DEVICE INODE UMASK");
    return {.mayMake = makes,
            .target = std::string(words[1]),
            .device = numberIn<dev_t>(words[2], 10, "device"),
            .inode = numberIn<ino_t>(words[3], 10, "inode"),
            .umask = makes ? numberIn<mode_t>(words[4], 8, "umask") : mode_t(022),
            .caller = caller()};
}

void say(int output, const std::string& line)
{
    const std::string whole = line + '\n';
    [[maybe_unused]] const ssize_t written = write(output, whole.data(), whole.size());
}

} // namespace

int main(int argc, char** argv)
{
    // The caller may be gone by the time the answer comes; the file is replaced all the same.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string_view> words(argv + 1, argv + argc);
    try {
        int input = STDIN_FILENO;
        if (words.size() >= 2 && words[0] == "--input") {
            input = openedPipe(std::string(words[1]));
            words.erase(words.begin(), words.begin() + 2);
        }
        const Request request = requestOf(words);
        const std::string content = contentFrom(input);
        replaceFile(request, content, [](const struct stat& made) {
            say(STDOUT_FILENO, "Replaced " + std::to_string(made.st_dev) + ' ' + std::to_string(made.st_ino));
        });
    } catch (const Refusal& refusal) {
        say(STDERR_FILENO, refusal.what());
        return 1;
    } catch (const std::exception& failure) {
        say(STDERR_FILENO, std::string("The file was not replaced: ") + failure.what());
        return 1;
    }
    return 0;
}
