# shellcheck shell=sh
# shellcheck disable=SC2034
# Shared by the scripts beside it: the Debian 12 packages that each job needs, and how to build.

BUILD_PACKAGES="g++ cmake ninja-build pkgconf qt6-base-dev libgl-dev libzip-dev"
RUN_PACKAGES="qt6-qpa-plugins libplist-utils fonts-roboto-unhinted"
# What the program and its scripts call on a user's machine. The tests stand in for these.
DESKTOP_PACKAGES="ca-certificates curl xdg-utils pkexec udisks2"
TEST_PACKAGES="libgtest-dev libgmock-dev python3 openssl qt6-l10n-tools xvfb openbox xdotool strace acl btrfs-progs"
BENCH_PACKAGES="libbenchmark-dev libplist-dev"
LINT_PACKAGES="clang-format shellcheck"

cd "$(dirname "$0")/.." || exit 1

# Installs those of the packages that are missing. Takes lists of names.
need() {
    if ! grep -qs '^ID=debian' /etc/os-release; then
        echo "This is not Debian, so nothing is installed. What is needed, by its Debian names: $*" >&2
        return 0
    fi
    missing=
    # shellcheck disable=SC2048
    for package in $*; do
        dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing="$missing $package"
    done
    [ -n "$missing" ] || return 0

    echo "Installing$missing" >&2
    as_root=
    [ "$(id -u)" -eq 0 ] || as_root=sudo
    if [ -n "$as_root" ] && ! command -v sudo >/dev/null; then
        echo "There is no sudo here. As root, run: apt-get install --no-install-recommends$missing" >&2
        exit 1
    fi
    $as_root apt-get update -q
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qy --no-install-recommends $missing
}

# build PRESET TARGET [CMAKE_OPTION...]
build() {
    preset=$1 target=$2
    shift 2
    cmake --preset "$preset" --log-level=WARNING "$@" >/dev/null
    cmake --build "build/$preset" --target "$target"
}
