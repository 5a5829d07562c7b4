// Stands in for pkexec in the tests that keep root's rights. Installed set-user-ID root, it runs its arguments as
// root, as pkexec does once the password has been given.

#include <cstdio>

#include <grp.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2 || setgroups(0, nullptr) != 0 || setgid(0) != 0 || setuid(0) != 0) {
        std::perror("run_as_root");
        return 127;
    }
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
