"""library_lookup.py CMAKE BUILD_FOLDER

No program, test program or module of the build, nor of an installed and then moved tree, has an empty or relative
entry in its run path, which the loader would take for the folder that the program is started in. And the program,
started from an empty folder of its own, opens the network module of its own bundle, and looks for no library in
that folder."""
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

NOBODY = 65534
MODULE = "libombrelin_network.so"


def programs_below(folder):
    """The executables and shared objects, by their ELF header's type."""
    for path in Path(folder).rglob("*"):
        if path.is_file() and not path.is_symlink():
            with path.open("rb") as file:
                header = file.read(18)
            if header[:4] == b"\x7fELF" and int.from_bytes(header[16:18], "little") in (2, 3):
                yield path


def unsafe_run_path_entries(folder):
    found = []
    for program in programs_below(folder):
        dynamic = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
        for paths in re.findall(r"\((?:RPATH|RUNPATH)\)\s+Library r(?:un)?path: \[(.*)\]", dynamic):
            for entry in paths.split(":"):
                if not entry.startswith(("/", "$ORIGIN", "${ORIGIN}")):
                    found.append(f"{program}: {paths!r}")
    return found


def opened_modules(text):
    return re.findall(r"calling init: (.*/" + re.escape(MODULE) + ")$", text, re.MULTILINE)


def lookups(program, root, as_nobody):
    """What the loader did while the program started and opened the network module, in one text per process."""
    for name in ("started", "home", "logs"):
        (root / name).mkdir()
        if as_nobody:
            os.chown(root / name, NOBODY, NOBODY)
    environment = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen",
                   "HOME": str(root / "home"), "XDG_RUNTIME_DIR": str(root / "home"), "TMPDIR": str(root / "home"),
                   # A port where nothing answers: the check for an update at start opens the network module.
                   "OMBRELIN_UPDATE_URL": "http://127.0.0.1:9/",
                   "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", ""),
                   "LD_DEBUG": "libs", "LD_DEBUG_OUTPUT": str(root / "logs" / "ld")}
    user = {"user": NOBODY, "group": NOBODY, "extra_groups": []} if as_nobody else {}
    with subprocess.Popen([program], cwd=root / "started", env=environment, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, **user) as process:
        try:
            deadline = time.monotonic() + 60
            while not any(opened_modules(log.read_text()) for log in (root / "logs").iterdir()):
                if time.monotonic() > deadline or process.poll() is not None:
                    break
                time.sleep(0.1)
        finally:
            process.terminate()
    return [log.read_text() for log in (root / "logs").iterdir()], root / "started"


def faults_of_start(program, modules, root, as_nobody):
    texts, started = lookups(program, root, as_nobody)
    faults = []
    opened = {Path(path) for text in texts for path in opened_modules(text)}
    if opened != {modules / MODULE}:
        faults.append(f"{program} opened the network modules {sorted(map(str, opened))}, not {modules / MODULE}")
    for text in texts:
        if f"find library={MODULE}" in text:
            faults.append(f"{program} looked for {MODULE} by its name")
        for tried in re.findall(r"trying file=(.*)", text):
            if not tried.startswith("/") or Path(tried).parent == started:
                faults.append(f"{program} looked for {Path(tried).name} in the folder that it was started in")
    return faults


def main(cmake, build, root):
    faults = unsafe_run_path_entries(build)
    subprocess.run([cmake, "--install", build, "--prefix", root / "prefix"], check=True, stdout=subprocess.DEVNULL)
    installed = (root / "prefix").rename(root / "moved elsewhere")
    faults += unsafe_run_path_entries(installed)

    as_nobody = os.geteuid() == 0
    if as_nobody:
        os.chmod(root, 0o755)
    for folder, bundle in ((root / "build", Path(build) / "bundle"), (root / "installed", installed)):
        folder.mkdir()
        if as_nobody:
            os.chown(folder, NOBODY, NOBODY)
        faults += faults_of_start(bundle / "lib/ombrelin/bin/Ombrelin", bundle / "lib/ombrelin/lib", folder, as_nobody)
    if faults:
        sys.exit("\n".join(dict.fromkeys(faults)))


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as folder:
        main(sys.argv[1], Path(sys.argv[2]), Path(folder))
