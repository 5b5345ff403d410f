#!/usr/bin/env python3
"""Whole-process benchmark of menu on an 80 x 25 pseudo-terminal (TERM=xterm),
beside dialog --menu and whiptail --menu showing the same items.

For a 10-item and a 960-item menu it measures, as the terminal sees it:
  first frame    time from the start to the last byte of the first complete
                 screen (the output then stays quiet)
  esc -> exit    time from a lone ESC to the end of the process
  start -> exit  first frame plus the answer to ESC
  bytes first    bytes written for the first screen
  bytes down     bytes written for one Down key
  peak RSS       the process's maximum resident set (kB)
and, on a menu with a time-out, the CPU time used while waiting 5 seconds;
and menu's first frame of a 960-item menu of Japanese labels, written once
in UTF-8 and once in Shift-JIS (converted as it is read); and a directory
menu over a directory of 100,000 files (its first frame, the answer to one
PgDn, its peak RSS) beside `ls -l` of the same directory (its time and peak
RSS), which also reads every name and every file's status; and, as the floor
of the peak RSS, a bare C program (bench/bare_frame.c) that only draws the
10-item frame menu drew and waits for Esc.

Every figure is the median of several runs.  dialog and whiptail are
installed with apt for the comparison only; menu does not need them.

    bench/process_bench.py [--menu PATH] [--runs N]
"""

import argparse
import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

COLS, ROWS = 80, 25
QUIET = 0.15  # seconds without output that end a screen update
# Entries and visible rows: 10 items, and the most a menu holds (960 slots,
# the title included).
MENUS = ((10, 10), (959, 16))
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def ensure_peers():
    missing = [p for p in ("dialog", "whiptail") if shutil.which(p) is None]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq"] + missing, check=True, env=env)


def ensure_menu(path):
    if path and os.path.exists(path):
        return os.path.abspath(path)
    build = os.path.join(ROOT, "build", "bench")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DMENU_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", "menu"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "menu", "menu")


def dos(text):
    return text.replace("\n", "\r\n").encode("ascii")


def label(n):
    # What the peers show for tag n and item "Item n description".
    return "%4d Item %04d description" % (n, n)


def japanese_label(n):
    return "%4d Item %04d 日本語のメニュー項目" % (n, n)


JAPANESE_FILES = (("utf8", "utf-8"), ("sjis", "cp932"))


def write_menus(directory):
    for count, rows in MENUS:
        # Width 0: as wide as the longest label, like the peers' lists.
        lines = ["#main (20,3)[0*%d]" % rows, "'Choose an item', 0"]
        lines += ["'%s', %d" % (label(n), n % 200 + 1) for n in range(1, count + 1)]
        with open(os.path.join(directory, "m%d.m" % count), "wb") as f:
            f.write(dos("\n".join(lines) + "\n"))
    # The same Japanese labels in a UTF-8 and in a Shift-JIS file.
    count, rows = MENUS[-1]
    lines = ["#main (20,3)[0*%d]" % rows, "'Choose an item', 0"]
    lines += ["'%s', %d" % (japanese_label(n), n % 200 + 1) for n in range(1, count + 1)]
    text = "\n".join(lines).replace("\n", "\r\n") + "\r\n"
    for name, encoding in JAPANESE_FILES:
        with open(os.path.join(directory, name + ".m"), "wb") as f:
            f.write(text.encode(encoding))
    lines = ["#main (20,3)[0*10]", "'Waiting', 0", "'%s', 1, \"60" % label(1)]
    lines += ["'%s', %d" % (label(n), n) for n in range(2, 11)]
    with open(os.path.join(directory, "timeout.m"), "wb") as f:
        f.write(dos("\n".join(lines) + "\n"))


def peer_args(program, count, rows, timeout=False):
    args = [program]
    if timeout and program == "dialog":
        args += ["--timeout", "60"]
    args += ["--menu", "Choose an item", str(rows + 8), "60", str(rows)]
    for n in range(1, count + 1):
        args += ["%4d" % n, "Item %04d description" % n]
    return args


class Session:
    """One program on a pseudo-terminal, its output kept with arrival times."""

    def __init__(self, argv, cwd):
        env = {"TERM": "xterm", "LC_ALL": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": cwd}
        # The terminal has its size before the program starts; the program
        # is spawned without copying this interpreter (posix_spawn), in a
        # session of its own whose controlling terminal is the slave side.
        self.fd, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        name = os.ttyname(slave)
        os.close(slave)
        program = shutil.which(argv[0]) or argv[0]
        actions = [(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
                   (os.POSIX_SPAWN_CLOSE, self.fd)]
        old_cwd = os.getcwd()
        os.chdir(cwd)  # the child starts in the parent's directory
        try:
            self.start = time.monotonic()
            self.pid = os.posix_spawn(program, argv, env, file_actions=actions, setsid=True)
        finally:
            os.chdir(old_cwd)
        self.chunks = []  # (time, bytes)
        self.status = None

    def output(self):
        return b"".join(c for _, c in self.chunks)

    def pump(self, timeout):
        """Reads what arrives within timeout seconds; False when nothing came."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.reap(block=True)
            return False
        self.chunks.append((time.monotonic(), data))
        return True

    def settle(self, markers, limit=10.0):
        """Waits until every marker has come and the output is quiet; returns
        the time of the last chunk and the bytes up to it."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            out = self.output()
            if all(m in out for m in markers) and not self.pump(QUIET):
                return self.chunks[-1][0], len(out)
            if not all(m in out for m in markers):
                self.pump(0.05)
            if self.status is not None:
                break
        raise RuntimeError("no complete screen: %r" % self.output()[-300:])

    def send(self, data):
        os.write(self.fd, data)

    def reap(self, block=False):
        if self.status is not None:
            return True
        pid, status = os.waitpid(self.pid, 0 if block else os.WNOHANG)
        if pid == 0:
            return False
        self.status = status
        self.end = time.monotonic()
        return True

    def wait_exit(self, limit=10.0):
        deadline = time.monotonic() + limit
        while not self.reap():
            if time.monotonic() > deadline:
                raise RuntimeError("did not end")
            self.pump(0.005)
        while self.pump(0):
            pass
        return self.end

    def peak_rss_kb(self):
        # The high-water mark of the program's own memory (since its exec).
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def cpu_seconds(self):
        # Time on the CPU in nanoseconds (scheduler statistics), finer than
        # the clock ticks of /proc/PID/stat.
        try:
            with open("/proc/%d/schedstat" % self.pid) as f:
                return int(f.read().split()[0]) / 1e9
        except OSError:
            with open("/proc/%d/stat" % self.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.reap(block=True)
        os.close(self.fd)


def down_key(output):
    # Application cursor keys once the program has asked for them.
    return b"\x1bOB" if b"\x1b[?1h" in output else b"\x1b[B"


def run_once(argv, cwd, markers):
    s = Session(argv, cwd)
    try:
        frame_time, first_bytes = s.settle(markers)
        s.send(down_key(s.output()))
        s.settle([], limit=5)
        down_bytes = len(s.output()) - first_bytes
        rss = s.peak_rss_kb()
        esc_sent = time.monotonic()
        s.send(b"\x1b")
        end = s.wait_exit()
        return {
            "first frame ms": (frame_time - s.start) * 1000,
            "esc -> exit ms": (end - esc_sent) * 1000,
            "start -> exit ms": (frame_time - s.start + end - esc_sent) * 1000,
            "bytes first": first_bytes,
            "bytes down": down_bytes,
            "peak RSS kB": rss,
        }
    finally:
        s.close()


def idle_cpu(argv, cwd, markers):
    s = Session(argv, cwd)
    try:
        s.settle(markers)
        before = s.cpu_seconds()
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            s.pump(deadline - time.monotonic())
        return (s.cpu_seconds() - before) * 1000
    finally:
        s.close()


DIRECTORY_FILES = 100000


def many_files():
    """The directory of 100,000 empty files that bench/directory_bench also
    uses, made once and kept in the temporary directory between runs."""
    directory = os.path.join(tempfile.gettempdir(), "directory_bench_files")
    if not os.path.exists(os.path.join(directory, "f%06d.txt" % (DIRECTORY_FILES - 1))):
        os.makedirs(directory, exist_ok=True)
        for n in range(DIRECTORY_FILES):
            open(os.path.join(directory, "f%06d.txt" % n), "ab").close()
    return directory


def directory_run(menu, cwd, directory):
    """A directory menu of 20 rows over the directory: first frame, the
    median answer to PgDn, peak RSS."""
    with open(os.path.join(cwd, "files.m"), "wb") as f:
        f.write(dos("#files (1,1)[0*20]\n<%s/*.txt>, 0\n" % directory + ", 1\n" * 20))
    s = Session([menu, "files"], cwd)
    try:
        frame_time, _ = s.settle([b"f000019.txt"], limit=60)
        moves = []
        for n in range(5):
            sent = time.monotonic()
            s.send(b"\x1b[6~")
            done, _ = s.settle([("f%06d.txt" % (20 * (n + 2) - 1)).encode()], limit=10)
            moves.append((done - sent) * 1000)
        return {"first frame ms": (frame_time - s.start) * 1000,
                "page move ms": statistics.median(moves),
                "peak RSS kB": s.peak_rss_kb()}
    finally:
        s.close()


def ls_run(directory):
    """`ls -l` of the directory, its output thrown away: time and peak RSS."""
    start = time.monotonic()
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(["ls", "-l", directory], stdout=null,
                                 env={"LC_ALL": "C", "PATH": os.environ.get("PATH", "/usr/bin:/bin")})
        _, _, usage = os.wait4(child.pid, 0)
    return {"time ms": (time.monotonic() - start) * 1000, "peak RSS kB": usage.ru_maxrss}


def build_bare(work):
    """bench/bare_frame.c built with the system's C compiler, or None."""
    out = os.path.join(work, "bare_frame")
    cc = shutil.which("cc") or shutil.which("gcc")
    if cc is None:
        return None
    built = subprocess.run([cc, "-O2", "-o", out, os.path.join(ROOT, "bench", "bare_frame.c")])
    return out if built.returncode == 0 else None


def first_frame(argv, cwd, markers):
    """The bytes of the program's first complete screen."""
    s = Session(argv, cwd)
    try:
        _, length = s.settle(markers)
        return s.output()[:length]
    finally:
        s.close()


def median_of(runs):
    return {k: statistics.median(r[k] for r in runs) for k in runs[0]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--menu", default=os.environ.get("MENU_BIN"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    ensure_peers()
    menu = ensure_menu(args.menu)

    work = tempfile.mkdtemp(prefix="process_bench_")
    try:
        write_menus(work)
        programs = {
            "menu": lambda count, rows, t=False: [menu, "timeout" if t else "m%d" % count],
            "dialog": lambda count, rows, t=False: peer_args("dialog", count, rows, t),
            "whiptail": lambda count, rows, t=False: peer_args("whiptail", count, rows, t),
        }
        # The programs take turns, run after run, so that a change of load
        # on the machine touches them all alike.
        # The floor beside the 10-item menu: menu's own first frame, drawn
        # by a program that does nothing else.
        bare = build_bare(work)
        if bare is not None:
            with open(os.path.join(work, "frame10"), "wb") as f:
                f.write(first_frame(programs["menu"](10, 10), work, [b"Item 0010"]))
        table = {}
        for count, rows in MENUS:
            markers = [("Item %04d" % rows).encode()]
            these = dict(programs)
            if bare is not None and count == 10:
                these["bare C"] = lambda count, rows: [bare, "frame10"]
            runs = {name: [] for name in these}
            for _ in range(args.runs):
                for name, make in these.items():
                    runs[name].append(run_once(make(count, rows), work, markers))
            for name in these:
                table[(name, count)] = median_of(runs[name])
        # What starting any program on the terminal costs here: the shell
        # writing the marker with its own echo and then waiting, measured the
        # same way.  (/bin/echo alone is no measure: as the session's leader it
        # ends at once, and its line then reaches this side several ms late.)
        spawn = []
        for _ in range(args.runs):
            s = Session(["/bin/sh", "-c", "echo Item 0010; read x"], work)
            try:
                frame_time, _ = s.settle([b"Item 0010"])
                spawn.append((frame_time - s.start) * 1000)
            finally:
                s.close()
        idle = {name: [] for name in programs}
        for _ in range(3):
            for name, make in programs.items():
                idle[name].append(idle_cpu(make(10, 10, True), work, [b"Item 0010"]))
        idle = {name: statistics.median(cpu) for name, cpu in idle.items()}
        count, rows = MENUS[-1]
        files = {}
        for name, _ in JAPANESE_FILES:
            files[name] = []
        for _ in range(args.runs):
            for name, _ in JAPANESE_FILES:
                files[name].append(run_once([menu, name], work, [("Item %04d" % rows).encode()]))
        files = {name: median_of(runs) for name, runs in files.items()}
        directory = many_files()
        listing, ls = [], []
        for _ in range(args.runs):
            listing.append(directory_run(menu, work, directory))
            ls.append(ls_run(directory))
        listing, ls = median_of(listing), median_of(ls)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    keys = list(next(iter(table.values())).keys())
    print("| program | items | " + " | ".join(keys) + " |")
    print("|---|---:|" + "---:|" * len(keys))
    for (name, count), row in table.items():
        print("| %s | %d | " % (name, count) + " | ".join(
            "%.1f" % row[k] if k.endswith("ms") else "%d" % row[k] for k in keys) + " |")
    print()
    print("Starting a program that only writes one line (sh -c echo) takes %.1f ms here;" %
          statistics.median(spawn))
    print("every first frame above includes that.")
    print()
    print("| program | CPU ms while waiting 5 s on a time-out menu |")
    print("|---|---:|")
    for name, ms in idle.items():
        print("| %s | %.3f |" % (name, ms))
    print("(whiptail has no time-out option: it waits for a key without one.)")
    print()
    print("| menu file | items | first frame ms |")
    print("|---|---:|---:|")
    for name, row in files.items():
        print("| %s | %d | %.1f |" % (name, MENUS[-1][0], row["first frame ms"]))
    print()
    print("| directory of %d files | first frame ms | page move ms | peak RSS kB |" % DIRECTORY_FILES)
    print("|---|---:|---:|---:|")
    print("| menu | %.1f | %.2f | %d |" % (listing["first frame ms"], listing["page move ms"],
                                          listing["peak RSS kB"]))
    print("| ls -l | %.1f | | %d |" % (ls["time ms"], ls["peak RSS kB"]))
    print()
    base = statistics.median(spawn)
    print("Ratios of menu to whiptail, same run (first frame also without the start of a process):")
    for count, _ in MENUS:
        ours, peer = table[("menu", count)], table[("whiptail", count)]
        print("  %d items: first frame %.2f (%.2f), bytes per Down %.2f, esc -> exit %.1f ms vs %.1f ms" % (
            count, ours["first frame ms"] / peer["first frame ms"],
            max(ours["first frame ms"] - base, 0) / max(peer["first frame ms"] - base, 0.001),
            ours["bytes down"] / max(peer["bytes down"], 1),
            ours["esc -> exit ms"], peer["esc -> exit ms"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
