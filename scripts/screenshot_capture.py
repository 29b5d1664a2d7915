#!/usr/bin/env python3
"""Captures what a caller and the sysop see, as ANSI files in code page 437.

tumbla: the script is the caller. The game listens on a loopback port
(PC_COM1=listen:...), and every byte it sends the caller is kept as it
arrived. A capture is the whole stream up to a moment of the game: what the
caller's terminal has been sent, and so shows, at that moment.

dropmend: it writes only to the sysop's console, so it runs in a
pseudo-terminal and the console's stream is kept. The PC draws the console
in UTF-8 with the terminal's bright colours (90-97); the capture maps them
back to code page 437 and to bold colours (1;30-37), which is what ANSI
renderers read.

Each capture NAME.ans is written as it was sent, and beside it NAME.view.ans
for the renderer, which differs from a terminal in two things: it does not
paint the background colour where a screen is erased (ESC [ 2J, ESC [ K),
as ANSI.SYS and the callers' terminals do, so there every erase is followed
by the blanks it paints; and it draws a backspace as a glyph, so there a
backspace is the cursor move back (ESC [ D) it is on a terminal.

Usage: screenshot_capture.py BUILD_DIR SAMPLES_DIR OUT_DIR
"""
import datetime
import os
import pty
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

build, samples, out = sys.argv[1:4]
tumbla = os.path.join(build, "game", "tumbla")
dropmend = os.path.join(build, "converter", "dropmend")


def quiet_read(sock, settle=0.6, limit=20.0):
    """Everything that arrives until the line has been quiet for `settle` s."""
    data = b""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([sock], [], [], settle)
        if not ready:
            break
        chunk = sock.recv(65536)
        if not chunk:
            break
        data += chunk
    return data


def for_renderer(stream):
    """The stream with each erase followed by the blanks it paints in the
    current colours, and the cursor put back where the erase left it; each
    backspace a move back."""
    out = bytearray()
    row, col, saved = 1, 1, (1, 1)
    i = 0
    while i < len(stream):
        m = re.match(rb"\x1b\[([0-9;?]*)([A-Za-z])", stream[i:])
        if not m:
            b = stream[i]
            # ansilove draws a backspace as its glyph; the terminal moves back.
            if b == 8:
                if col > 1:
                    out += b"\x1b[D"
            else:
                out.append(b)
            if b == 13:
                col = 1
            elif b == 10:
                row = min(row + 1, 25)
            elif b == 8:
                col = max(col - 1, 1)
            elif b >= 32 or b not in (7, 9, 27):
                col += 1
                if col > 80:
                    col, row = 1, min(row + 1, 25)
            i += 1
            continue
        out += m.group(0)
        i += m.end()
        params, command = m.group(1).decode(), m.group(2).decode()
        numbers = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []
        n = numbers[0] if numbers and numbers[0] > 0 else 1
        if command in "Hf":
            row = min(max(numbers[0] if numbers and numbers[0] else 1, 1), 25)
            col = min(max(numbers[1] if len(numbers) > 1 and numbers[1] else 1, 1), 80)
        elif command == "A":
            row = max(row - n, 1)
        elif command == "B":
            row = min(row + n, 25)
        elif command == "C":
            col = min(col + n, 80)
        elif command == "D":
            col = max(col - n, 1)
        elif command == "s":
            saved = (row, col)
        elif command == "u":
            row, col = saved
        elif command == "J" and params == "2":
            for r in range(1, 26):
                out += b"\x1b[%d;1H" % r + b" " * 80
            out += b"\x1b[1;1H"
            row, col = 1, 1
        elif command == "K" and params in ("", "0"):
            out += b" " * (81 - col) + b"\x1b[%d;%dH" % (row, col)
    return bytes(out)


def save(name, data):
    with open(os.path.join(out, name + ".ans"), "wb") as f:
        f.write(data)
    with open(os.path.join(out, name + ".view.ans"), "wb") as f:
        f.write(for_renderer(data))


def player_line(name, date, best, total):
    return (name.ljust(24) + date + "     " + str(best).ljust(3) + "  " + str(total) + "\r\n").encode("cp437")


def capture_tumbla():
    door = tempfile.mkdtemp(prefix="tumbla-shots.")
    node = os.path.join(door, "node")
    os.mkdir(node)
    # The sample caller, on the line at 38400 instead of at the console.
    with open(os.path.join(samples, "caller", "DORINFO1.DEF"), "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[3], lines[4] = b"COM1", b"38400 BAUD,N,8,1"
    with open(os.path.join(node, "DORINFO1.DEF"), "wb") as f:
        f.write(b"\r\n".join(lines))
    shutil.copy(os.path.join(samples, "door", "tumbla.cfg"), door)
    # A month with a few players already in it.
    today = datetime.date.today()
    day = lambda d: today.replace(day=min(d, today.day)).strftime("%m-%d-%Y")
    with open(os.path.join(door, "tumbla.dat"), "wb") as f:
        f.write(player_line("ANN LEE", day(3), 287, 1164))
        f.write(player_line("BOB RAY", day(9), 245, 903))
        f.write(player_line("CY YOUNG", day(12), 198, 377))
        f.write(player_line("DI FOX", day(1), 131, 131))

    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    port = listener.getsockname()[1]
    listener.close()
    env = dict(os.environ, PC_COM1="listen:127.0.0.1:%d" % port, PC_CONSOLE="none")
    game = subprocess.Popen([tumbla, node, door], cwd=door, env=env)
    line = None
    for _ in range(200):
        try:
            line = socket.create_connection(("127.0.0.1", port))
            break
        except OSError:
            time.sleep(0.05)
    if line is None:
        sys.exit("tumbla did not answer on port %d" % port)

    stream = b""

    def keys(text, settle=0.6):
        nonlocal stream
        if text:
            line.sendall(text.encode("ascii"))
        stream += quiet_read(line, settle)

    keys("")  # the menu board
    save("menu", stream)
    keys("S")  # the title box
    keys("\r")  # the first roll
    keys("2")  # die 1 down, to be rolled again
    keys("66")
    keys("2")  # and die 3
    save("game", stream)
    keys("\r")  # the second roll
    keys("T")
    keys("Y")  # taken: the score card shows what it would score
    keys("\r")
    keys("Y")  # into Ones (a zero is taken too)
    for turn in range(1, 13):
        keys("T")
        keys("Y")
        keys("2" * turn)  # the next open category down the card
        if turn == 7:
            save("scorecard", stream)
        keys("\r")
        keys("Y")
    keys("\r", settle=1.0)  # the points, then the top ten
    save("topten", stream)
    keys("\r", settle=3.0)  # the exit sequence
    line.close()
    game.wait(timeout=30)
    shutil.rmtree(door)


# Code page 437's glyphs in the control range, as the PC's console draws them.
CONTROL_GLYPHS = "\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C" \
                 "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC"


def console_to_cp437(utf8):
    """The PC's console stream back in code page 437 with bold colours."""
    text = utf8.decode("utf-8", errors="replace")
    text = re.sub(r"\x1b\[\?[0-9;]*[hl]", "", text)  # cursor shown and hidden

    def sgr(m):
        params = []
        for p in m.group(1).split(";"):
            if p.isdigit() and 90 <= int(p) <= 97:
                params += ["1", str(int(p) - 60)]
            else:
                params.append(p)
        return "\x1b[" + ";".join(params) + "m"

    text = re.sub(r"\x1b\[([0-9;]*)m", sgr, text)
    data = bytearray()
    for ch in text:
        if ch in CONTROL_GLYPHS:
            data.append(CONTROL_GLYPHS.index(ch) + 1)
        elif ch == "\u2302":
            data.append(0x7F)
        else:
            data += ch.encode("cp437", errors="replace")
    return bytes(data)


def capture_dropmend():
    node = tempfile.mkdtemp(prefix="dropmend-shots.")
    shutil.copy(os.path.join(samples, "caller", "DOOR.SYS"), node)
    shutil.copy(os.path.join(samples, "door", "dropmend.cfg"), node)
    os.mkdir(os.path.join(node, "ra"))
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(node)
        os.environ["PC_CONSOLE"] = "tty"
        os.environ["TERM"] = "xterm"
        os.execv(dropmend, [dropmend, "0", "ra", "/D"])
    stream = b""
    while True:
        try:
            ready, _, _ = select.select([fd], [], [], 20)
            if not ready:
                break
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        stream += chunk
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("dropmend ended with %d" % os.waitstatus_to_exitcode(status))
    save("dropmend", console_to_cp437(stream))
    shutil.rmtree(node)


capture_tumbla()
capture_dropmend()
