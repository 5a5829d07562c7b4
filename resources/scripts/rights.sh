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

# As as_root, with the standard input handed on to the program that it runs first, then its arguments. macOS's
# administrator's route hands on none: the program is then told of a named pipe in a folder of the user's own, and
# the input comes through that; nor does it name the user who asked, so he names himself, and root opens the pipe with
# his rights alone.
as_root_with_input() {
    if is_root || ! is_macos; then
        as_root "$@"
        return
    fi
    program=$1
    shift
    pipes=$(mktemp -d)
    mkfifo -m 600 "$pipes/input"
    # Without job control, what runs in the background reads nothing unless told from where.
    exec 3<&0
    cat <&3 >"$pipes/input" 3<&- &
    exec 3<&-
    feeder=$!
    as_root "$program" --input "$pipes/input" --caller "$(id -u)" "$@" && ran=0 || ran=$?
    # Where root never opened it, the feeder waits for ever.
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
    rm -rf "$pipes"
    return "$ran"
}

# Runs the root side of the password route with the content on standard input, and answers "Completed" with the
# device and inode of the new file, or "Error: " and the reason. The root side says "Replaced" once the file is in
# place, which counts even where it was stopped after that.
answer_replacement() {
    said=$(as_root_with_input "$(cd "$(dirname "$0")" && pwd)/ombrelin-replace" "$@" 2>&1) && status=0 || status=$?
    case $said in
    "Replaced "*)
        printf 'Completed %s\n' "$(printf '%s\n' "$said" | sed -n '1s/^Replaced //p')"
        ;;
    *) answer "$status" "$said" ;;
    esac
}

# Runs a command as root, and answers "Completed" or "Error: " and the reason.
answer_as_root() {
    said=$(as_root "$@" 2>&1) && status=0 || status=$?
    answer "$status" "$said"
}

# The answer for a command that ended with STATUS and said SAID.
answer() {
    status=$1
    said=$2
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
