# shellcheck shell=sh
# Sourced by the scripts that need the administrator's rights.

is_macos() {
    [ "$(uname)" = Darwin ]
}

# Runs a command as root, after the system's own prompt. Every argument stays one argument.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif is_macos; then
        osascript -e 'on run words_' \
            -e 'set line_ to ""' \
            -e 'repeat with word_ in words_' \
            -e 'set line_ to line_ & " " & quoted form of (word_ as text)' \
            -e 'end repeat' \
            -e 'do shell script line_ with administrator privileges' \
            -e 'end run' -- "$@"
    else
        pkexec "$@"
    fi
}

# Runs a command as root, and answers "Completed" or "Error: " and the reason.
answer_as_root() {
    if said=$(as_root "$@" 2>&1); then
        echo Completed
    else
        printf 'Error: %s\n' "${said:-the rights of an administrator were not granted.}"
    fi
}
