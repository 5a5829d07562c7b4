// Run as root by the password route, it puts the document on its standard input in the place of one file, all or
// nothing:
//
//   ombrelin-replace [--input PIPE [--caller UID]] save TARGET FOLDER_DEVICE FOLDER_INODE DEVICE INODE LENGTH SHA256
//       Replaces TARGET only while it is the file that the program opened, DEVICE and INODE; never makes one.
//   ombrelin-replace [--input PIPE [--caller UID]] new TARGET FOLDER_DEVICE FOLDER_INODE UMASK LENGTH SHA256
//       For Save As: a TARGET that is not there is made as under UMASK (octal).
//
// TARGET is bytes: the path as the program resolved it, with no link on the way, in the folder that the program opened
// or chose, FOLDER_DEVICE and FOLDER_INODE. Only a document of LENGTH bytes whose SHA-256 is SHA256 (hexadecimal) is
// put in place. Once the new file is in place it says "Replaced DEVICE INODE" of it on standard output, and nothing
// else there; the caller tells a run killed between the rename and that line by the file itself. Any other end says
// why on standard error, with the earlier file as it was.
//
// It reads no file by a name that the caller gives: where the route to root hands on no standard input, PIPE is a
// named pipe of the caller's, which is opened with his rights alone. UID names the caller where pkexec does not.

#include "rootside/failure.h"
#include "rootside/input.h"
#include "rootside/replace.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// pkexec names the user who asked for the rights, whatever he says. macOS's administrator's route names nobody, and
// its caller says who he is; run otherwise, the one who runs it asked.
uid_t caller(std::string_view said)
{
    if (const char* asked = std::getenv("PKEXEC_UID"))
        return numberIn<uid_t>(asked, 10, "user");
    return said.empty() ? getuid() : numberIn<uid_t>(said, 10, "user");
}

/// What the program says of the document that it sends.
struct Document {
    std::size_t length = 0;
    std::string digest;
};

Document documentOf(std::string_view length, std::string_view digest)
{
    const auto isDigit = [](char letter) {
        return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'f');
    };
    if (digest.size() != 64 || !std::ranges::all_of(digest, isDigit))
        throw Refusal("The digest " + shown(digest) + " is not a SHA-256 in hexadecimal");
    const Document document{numberIn<std::size_t>(length, 10, "length"), std::string(digest)};
    if (document.length > largestContent)
        throw Refusal("The content is larger than any configuration");
    return document;
}

const char* const usage =
    "usage: ombrelin-replace [--input PIPE [--caller UID]] save TARGET FOLDER_DEVICE FOLDER_INODE DEVICE INODE "
    "LENGTH SHA256 | new TARGET FOLDER_DEVICE FOLDER_INODE UMASK LENGTH SHA256";

Request requestOf(const std::vector<std::string_view>& words, std::string_view said)
{
    const bool makes = !words.empty() && words[0] == "new";
    if (words.size() != (makes ? 7U : 8U) || (!makes && words[0] != "save"))
        throw Refusal(usage);
    Request request{.mayMake = makes,
                    .target = std::string(words[1]),
                    .folderDevice = numberIn<dev_t>(words[2], 10, "device"),
                    .folderInode = numberIn<ino_t>(words[3], 10, "inode"),
                    .caller = caller(said)};
    if (makes) {
        request.umask = numberIn<mode_t>(words[4], 8, "umask");
    } else {
        request.device = numberIn<dev_t>(words[4], 10, "device");
        request.inode = numberIn<ino_t>(words[5], 10, "inode");
    }
    return request;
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
        std::string input;
        std::string_view said;
        if (words.size() >= 2 && words[0] == "--input") {
            input = words[1];
            words.erase(words.begin(), words.begin() + 2);
        }
        if (!input.empty() && words.size() >= 2 && words[0] == "--caller") {
            said = words[1];
            words.erase(words.begin(), words.begin() + 2);
        }
        const Request request = requestOf(words, said);
        const Document sent = documentOf(words[words.size() - 2], words.back());
        const Descriptor pipe = input.empty() ? Descriptor() : pipeOf(input, request.caller);
        const std::string content = documentFrom(pipe ? pipe.get() : STDIN_FILENO, sent.length, sent.digest);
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
