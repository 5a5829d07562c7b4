// Stands in for pkexec in the tests that keep root's rights. Installed set-user-ID root, it runs its arguments as
// root, as pkexec does once the password has been given: with root's own umask, and the user who asked named in
// PKEXEC_UID, whatever the caller's environment said.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const std::string caller = std::to_string(getuid());
    if (argc < 2 || setenv("PKEXEC_UID", caller.c_str(), 1) != 0 || setgroups(0, nullptr) != 0 || setgid(0) != 0 ||
        setuid(0) != 0) {
        std::perror("run_as_root");
        return 127;
    }
    umask(022);
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
