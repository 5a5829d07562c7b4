# shellcheck shell=sh
# Sourced by the scripts that need the administrator's rights.

is_macos() {
    [ "$(uname)" = Darwin ]
}

is_root() {
    [ "$(id -u)" -eq 0 ]
}

# Runs a command as root, after the system's own prompt. Every argument stays one argument.
as_root() {
    if is_root; then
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
    said=$(as_root "$@" 2>&1) && status=0 || status=$?
    if [ "$status" -eq 0 ]; then
        echo Completed
    elif [ -n "$said" ]; then
        printf 'Error: %s\n' "$said"
    # pkexec ends so when the rights were refused or its prompt dismissed, and osascript tells the two apart only in
    # words. As root, no rights were asked for.
    elif ! is_root && { is_macos || [ "$status" -eq 126 ] || [ "$status" -eq 127 ]; }; then
        echo "Error: the rights of an administrator were not granted."
    else
        printf 'Error: the command failed with status %s, without saying why.\n' "$status"
    fi
}
