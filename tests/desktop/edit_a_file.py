"""edit_a_file.py CMAKE BUILD_FOLDER

Installs the program, moves the installed tree, and uses it on a real X display with a window manager, by real
keyboard and mouse input: open a file three times, change three values, save, close.

Openbox, as it comes, gives the focus to a new window that replaces another, but now and then keeps it for itself.
Here it gives a new window the focus only when asked, so each window that File > Open brings must ask, every time."""
import contextlib
import os
import plistlib
import subprocess
import sys
import tempfile
import time
from pathlib import Path

NOBODY = 65534
CONFIG = {"ACPI": {"DropMCFG": False, "DsdtName": "old.aml"}, "Boot": {"Arguments": "-v"}, "DisableDrivers": ["XhciDxe"]}
EXPECTED = {"ACPI": {"DropMCFG": False, "DsdtName": "new.aml", "DropHPET": True, "PatchesDSDT": []},
            "Boot": {"Arguments": "-v"}, "DisableDrivers": ["XhciDxe", "Ps2KeyboardDxe"]}


def wait_for(condition, what, explain=lambda: ""):
    deadline = time.monotonic() + 30
    while not (result := condition()):
        if time.monotonic() > deadline:
            sys.exit(f"waited in vain for {what}\n{explain()}")
        time.sleep(0.05)
    return result


@contextlib.contextmanager
def running(command, log, **options):
    """The command runs while in the block, and what it prints goes to the file log."""
    with log.open("w") as output:
        with subprocess.Popen(command, **({"stdout": output, "stderr": output} | options)) as process:
            try:
                yield process
            finally:
                process.terminate()


class Desktop:
    def __init__(self, environment, logs):
        self.environment = environment
        self.logs = logs

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *map(str, arguments)], env=self.environment, capture_output=True,
                              text=True).stdout.strip()

    def wait_for_window(self, title, other_than=()):
        """Until a window of that title, and none of those named, is the active one."""
        def active():
            window = self.xdotool("getactivewindow")
            return window not in ("", *other_than) and self.xdotool("getwindowname", window) == title and window
        return wait_for(active, f"the window {title!r}", self.describe)

    def wait_for_window_manager(self):
        """Until openbox reads requests. It announces its desktops while it starts, and a window that asks to be
        shown in the moments after that waits unseen in its queue until some other event comes. A change that only
        its event loop makes shows that the loop runs."""
        count = int(wait_for(lambda: self.xdotool("get_num_desktops"), "the window manager", self.describe))
        wanted = str(count + 1)

        def answered():
            self.xdotool("set_num_desktops", wanted)
            return self.xdotool("get_num_desktops") == wanted
        wait_for(answered, "the window manager's answer", self.describe)

    def describe(self):
        """What the display shows, and what its programs printed."""
        active = self.xdotool("getactivewindow") or "none"
        lines = [f"active window: {active}", "mapped windows:"]
        for window in self.xdotool("search", "--onlyvisible", "--name", "").split():
            lines.append(f"  {window} {self.xdotool('getwindowname', window)!r}")
        for log in self.logs:
            lines.append(f"{log.name}:\n{log.read_text(errors='replace')}")
        return "\n".join(lines)

    def type_over(self, text):
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", text)

    def height(self, window):
        return int(self.xdotool("getwindowgeometry", window).rsplit("x", 1)[1])

    def click(self, window, x, y, page_height=560):
        """At a place of the page shown, whose points lie at the foot of the window; the ACPI page has 560."""
        self.xdotool("mousemove", "--window", window, x, self.height(window) - page_height + y, "click", 1)


def open_by_keys(desktop, config, editor, asks=False):
    """File > Open, and Save at the close prompt if it `asks`. Gives the window that replaces `editor`."""
    desktop.xdotool("key", "ctrl+o")
    desktop.wait_for_window("Open File")
    desktop.type_over(config)
    desktop.xdotool("key", "Return")
    replaced = [editor]
    if asks:
        replaced.append(desktop.wait_for_window("Ombrelin", other_than=replaced))
        desktop.xdotool("key", "Return")
    return desktop.wait_for_window("Ombrelin", other_than=replaced)


def edit(desktop, config):
    first = wait_for(lambda: desktop.xdotool("search", "--onlyvisible", "--name", "^Ombrelin$").split(),
                     "the first window", desktop.describe)
    desktop.xdotool("windowactivate", first[0])
    editor = open_by_keys(desktop, config, desktop.wait_for_window("Ombrelin"))
    desktop.click(editor, 34, 54)
    desktop.wait_for_window("Ombrelin*")
    editor = open_by_keys(desktop, config, editor, asks=True)
    editor = open_by_keys(desktop, config, editor)

    desktop.click(editor, 165, 343)
    desktop.type_over("new.aml")
    # On Disable Drivers, arrows over the closed menu of drivers only open it; Return takes a row from the list.
    acpi_height = desktop.height(editor)
    desktop.click(editor, 125, -18)
    wait_for(lambda: desktop.height(editor) == acpi_height - 560 + 290, "the Disable Drivers page", desktop.describe)
    desktop.click(editor, 300, 100, page_height=290)
    desktop.xdotool("mousemove", 0, 0)  # Away from where the open list of drivers comes.
    desktop.xdotool("key", "Tab", "Down", "Down", "Down", "Up", "Escape", "alt+Down", "Down", "Return")
    desktop.xdotool("key", "ctrl+s")
    desktop.wait_for_window("Ombrelin")
    desktop.xdotool("key", "ctrl+w")


def main(cmake, build, root):
    subprocess.run([cmake, "--install", build, "--prefix", root / "prefix"], check=True, stdout=subprocess.DEVNULL)
    installed = (root / "prefix").rename(root / "moved elsewhere")
    for needed in (
        "share/applications/ombrelin.desktop",
        "share/icons/hicolor/scalable/apps/ombrelin.svg",
        "lib/ombrelin/lib/libombrelin_network.so",
    ):
        assert (installed / needed).is_file(), needed

    home = root / "home"
    home.mkdir(0o700)
    config = home / "efi" / "config.plist"
    config.parent.mkdir()
    config.write_bytes(plistlib.dumps(CONFIG))
    user = {"user": NOBODY, "group": NOBODY, "extra_groups": []} if os.geteuid() == 0 else {}
    if user:
        for path in (root, home, config.parent, config):
            os.chown(path, NOBODY, NOBODY)

    known_leaks = home / "known-leaks"
    known_leaks.write_text("leak:libdbus-1.so\n")  # Its own, when Qt looks for the desktop's message bus.
    known_leaks.chmod(0o644)
    logs = {name: root / f"{name}.log" for name in ("server", "window manager", "program")}
    server = ["Xvfb", "-displayfd", "1", "-screen", "0", "1280x900x24", "-noreset"]
    with running(server, logs["server"], stdout=subprocess.PIPE, text=True) as xvfb:
        environment = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "DISPLAY": f":{xvfb.stdout.readline().strip()}",
                       "HOME": str(home), "XDG_RUNTIME_DIR": str(home), "TMPDIR": str(home), "OMBRELIN_UPDATE_URL": "",
                       "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", ""),
                       "LSAN_OPTIONS": f"print_suppressions=0:suppressions={known_leaks}"}
        desktop = Desktop(environment, logs.values())
        window_manager = root / "rc.xml"
        settings = Path("/etc/xdg/openbox/rc.xml").read_text()
        assert "<focusNew>yes</focusNew>" in settings, "openbox's settings have changed"
        window_manager.write_text(settings.replace("<focusNew>yes</focusNew>", "<focusNew>no</focusNew>"))
        window_manager.chmod(0o644)
        with running(["openbox", "--config-file", window_manager], logs["window manager"], env=environment, **user):
            desktop.wait_for_window_manager()
            with running([installed / "bin/ombrelin"], logs["program"], env=environment, **user) as program:
                edit(desktop, config)
                program.wait(timeout=30)
    printed = logs["program"].read_text()

    assert (program.returncode, printed) == (0, ""), f"exit status {program.returncode}, output:\n{printed}"
    assert plistlib.loads(config.read_bytes()) == EXPECTED, config.read_text()
    assert not list(home.glob("ombrelin-*")), "the Temporary folder was left behind"


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as folder:
        main(*sys.argv[1:], Path(folder))
