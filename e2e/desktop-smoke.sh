#!/usr/bin/env bash
# Desktop smoke test: under Xvfb, in a private D-Bus session, the program opens its WebKitGTK window,
# the window loads its page, none of the web engine's processes holds a socket of the program's
# server, the window loads the page again when the page's process is killed, says so when the page
# ends a third time within a minute and loads it again from its button (a real mouse click), a
# user's close request (WM_DELETE_WINDOW, as a window manager's close button sends it) closes it,
# and the program exits with status 0.
#   e2e/desktop-smoke.sh <path to lumivar>
# Screenshots go to <build>/test-results/desktop-smoke*.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(realpath "${1:-$root/build/lumivar}")"

if [ "${LUMIVAR_SMOKE_ICHIDA:-}" != 1 ]; then
  export LUMIVAR_SMOKE_ICHIDA=1
  exec "$root/scripts/test-session" xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin"
fi

work="$(mktemp -d)"
pid=""
# Keeps the test's own status: the engine's helper processes may still write their caches under the
# throwaway home for a moment after the program has exited, so its removal is tried again meanwhile.
cleanup() {
  local status=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  for _ in $(seq 1 50); do
    rm -rf "$work" 2>/dev/null && break
    sleep 0.2
  done
  exit "$status"
}
trap cleanup EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
unset LUMIVAR_OYNASIZ WAYLAND_DISPLAY

fail() {
  echo "desktop smoke test: $*" >&2
  echo "--- program's stderr:" >&2
  cat "$work/err" >&2 || true
  exit 1
}

"$bin" >"$work/out" 2>"$work/err" &
pid=$!
# Running and not yet a zombie waiting to be reaped. One read of the status file: the shell may
# reap the program between two looks, and a file gone by then must not read as running.
running() { grep -q '^State:[[:space:]]*[^Z[:space:]]' "/proc/$pid/status" 2>/dev/null; }

# The window's web view reports its finished page load in the start log.
for _ in $(seq 1 300); do
  grep -q '^sahifa yuklandi main$' "$work/err" && break
  running || fail "the program ended before its page loaded"
  sleep 0.2
done
grep -q '^sahifa yuklandi main$' "$work/err" || fail "the page did not load within 60 s"
grep -q '^oyna main brauzer argumentlari: ' "$work/err" || fail "no browser-argument line in the start log"

# The page must paint: until it does the window shows only its plain background colour, whose
# screenshot compresses to a few kilobytes.
shots="$(dirname "$bin")/test-results"
mkdir -p "$shots"
shot="$shots/desktop-smoke.png"
painted=""
for _ in $(seq 1 40); do
  ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 "$shot" || break
  if [ "$(stat -c %s "$shot")" -gt 40000 ]; then painted=1; break; fi
  sleep 0.5
done
[ -n "$painted" ] || fail "the window showed no page within 20 s of loading it (see $shot)"

# The page's web process ends (as in a crash): the window loads the page again, and the page says
# what happened (see the screenshot <build>/test-results/desktop-smoke-tiklandi.png).
web_process() {
  local todo=("$pid") p c
  while [ ${#todo[@]} -gt 0 ]; do
    p=${todo[0]}
    todo=("${todo[@]:1}")
    for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do
      if [ "$(cat /proc/"$c"/comm 2>/dev/null)" = WebKitWebProces ]; then echo "$c"; return; fi
      todo+=("$c")
    done
  done
}
# No process the program started (the web engine's) holds a socket of its server: a copy held there
# kept a connection the server closed open, and a reloaded page's request sat unread on it.
/usr/bin/python3 - "$pid" <<'PY' || fail "a web engine process holds a socket of the program's server"
import os, sys

pid = sys.argv[1]

def socket_inodes(p):
    out = set()
    try:
        for fd in os.listdir(f"/proc/{p}/fd"):
            try:
                t = os.readlink(f"/proc/{p}/fd/{fd}")
            except OSError:
                continue
            if t.startswith("socket:["):
                out.add(int(t[8:-1]))
    except OSError:
        pass
    return out

rows = []
for table in ("/proc/net/tcp", "/proc/net/tcp6"):
    with open(table) as f:
        next(f)
        for line in f:
            c = line.split()
            rows.append((int(c[1].rsplit(":", 1)[1], 16), c[3], int(c[9])))
own = socket_inodes(pid)
ports = {port for port, state, inode in rows if state == "0A" and inode in own}
if not ports:
    sys.exit("the program listens on no port")
server = {inode for port, state, inode in rows if port in ports and inode != 0}

def descendants(p):
    out, todo = [], [p]
    while todo:
        q = todo.pop()
        for task in os.listdir(f"/proc/{q}/task") if os.path.isdir(f"/proc/{q}/task") else []:
            try:
                with open(f"/proc/{q}/task/{task}/children") as f:
                    kids = f.read().split()
            except OSError:
                continue
            out += kids
            todo += kids
    return out

kids = descendants(pid)
held = {k: socket_inodes(k) & server for k in kids}
held = {k: v for k, v in held.items() if v}
if not kids:
    sys.exit("the program started no process")
if held:
    for k, v in held.items():
        name = open(f"/proc/{k}/comm").read().strip()
        print(f"{name} ({k}) holds {len(v)} of the server's {len(server)} sockets", file=sys.stderr)
    sys.exit(1)
print(f"desktop smoke test: {len(kids)} processes started by the program hold none of the server's {len(server)} sockets")
PY

wp="$(web_process)"
[ -n "$wp" ] || fail "found no web process of the window"
kill -KILL "$wp"
bosh=$(date +%s%N)
for _ in $(seq 1 100); do
  [ "$(grep -c '^sahifa yuklandi main$' "$work/err")" -ge 2 ] && break
  running || fail "the program ended after its page's process did"
  sleep 0.2
done
grep -q "^sahifa jarayoni to'xtadi main: qulash$" "$work/err" || fail "the end of the page's process was not logged"
[ "$(grep -c '^sahifa yuklandi main$' "$work/err")" -ge 2 ] || fail "the window did not load its page again within 20 s of its process ending"
echo "desktop smoke test: the page was back $(( ($(date +%s%N) - bosh) / 1000000 )) ms after its process ended"
sleep 3
ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 "$shots/desktop-smoke-tiklandi.png" || true

# The page's process keeps ending: after its third end within a minute the window does not load it
# by itself, but says so, with a button that loads it again.
# Each kill waits for the page it ends to have loaded: the engine gives up on a web process that
# ends before it has even reported itself.
for _ in $(seq 1 6); do
  grep -q "^sahifa qayta yuklanmaydi main: " "$work/err" && break
  yuklandi="$(grep -c '^sahifa yuklandi main$' "$work/err")"
  wp="$(web_process)"
  [ -n "$wp" ] || fail "found no web process of the window"
  kill -KILL "$wp"
  for _ in $(seq 1 150); do
    grep -q "^sahifa qayta yuklanmaydi main: " "$work/err" && break
    [ "$(grep -c '^sahifa yuklandi main$' "$work/err")" -gt "$yuklandi" ] && break
    running || fail "the program ended while its page's process kept ending"
    sleep 0.2
  done
done
grep -q "^sahifa qayta yuklanmaydi main: " "$work/err" || fail "the window kept loading a page that kept ending"
yuklandi="$(grep -c '^sahifa yuklandi main$' "$work/err")"
sleep 2
notice="$shots/desktop-smoke-toxtadi.png"
ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 "$notice" || fail "no screenshot of the notice"
# The button is found on the screen by its colour and clicked with the X server's test pointer.
/usr/bin/python3 - "$notice" <<'PY' || fail "the notice's button was not on the screen or could not be clicked (see $notice)"
import ctypes, ctypes.util, subprocess, sys, time

raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", sys.argv[1], "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                     check=True, capture_output=True).stdout
w, h = 1280, 1024
xs, ys = [], []
for y in range(0, h, 2):
    row = raw[y * w * 3:(y + 1) * w * 3]
    for x in range(0, w, 2):
        if row[x * 3:x * 3 + 3] == b"\x2f\x6f\xeb":
            xs.append(x)
            ys.append(y)
if len(xs) < 100:
    sys.exit(f"the button's colour covers {len(xs)} sampled pixels")
cx, cy = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
t = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("no display")
t.XTestFakeMotionEvent(dpy, -1, cx, cy, 0)
x.XFlush(dpy)
time.sleep(0.3)
t.XTestFakeButtonEvent(dpy, 1, 1, 0)
x.XFlush(dpy)
time.sleep(0.1)
t.XTestFakeButtonEvent(dpy, 1, 0, 0)
x.XFlush(dpy)
x.XCloseDisplay(dpy)
print(f"desktop smoke test: clicked the notice's button at {cx},{cy}")
PY
for _ in $(seq 1 150); do
  [ "$(grep -c '^sahifa yuklandi main$' "$work/err")" -gt "$yuklandi" ] && break
  running || fail "the program ended after the notice's button was clicked"
  sleep 0.2
done
grep -q "^sahifa qayta yuklanmoqda main: " "$work/err" || fail "the notice's button did not ask for the page"
[ "$(grep -c '^sahifa yuklandi main$' "$work/err")" -gt "$yuklandi" ] || fail "the page did not load within 30 s of the notice's button"
sleep 3
ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 "$shots/desktop-smoke-qayta.png" || true

# Ask the window to close the way a window manager does for its close button.
/usr/bin/python3 - <<'PY' || fail "could not send the close request"
import ctypes, ctypes.util, sys

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("no display")


def windows(w):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(dpy, w, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(n)):
        return
    for i in range(n.value):
        yield children[i]
        yield from windows(children[i])


def shown(w):
    a = Attributes()
    return x.XGetWindowAttributes(dpy, w, ctypes.byref(a)) and a.map_state == 2  # IsViewable


# The shown toplevel titled Lumivar; GTK's hidden group-leader window carries the name too.
targets = []
for w in windows(x.XDefaultRootWindow(dpy)):
    name = ctypes.c_char_p()
    if x.XFetchName(dpy, w, ctypes.byref(name)) and name.value == b"Lumivar" and shown(w):
        targets.append(w)
if len(targets) != 1:
    sys.exit(f"{len(targets)} shown windows titled Lumivar")

ev = XEvent()
ev.xclient.type = 33  # ClientMessage
ev.xclient.window = targets[0]
ev.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
ev.xclient.format = 32
ev.xclient.l[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
ev.xclient.l[1] = 0  # CurrentTime
x.XSendEvent(dpy, targets[0], 0, 0, ctypes.byref(ev))
x.XFlush(dpy)
x.XCloseDisplay(dpy)
PY

# Closing the last window ends the program.
for _ in $(seq 1 100); do
  running || break
  sleep 0.2
done
if running; then
  # Where each thread waits, so a hang can be told apart from a slow exit.
  gdb -p "$pid" -batch -ex 'thread apply all bt 12' >&2 2>/dev/null || true
  fail "the program did not exit within 20 s of its window closing"
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"
echo "desktop smoke test: window opened, page loaded and painted, no server socket in the engine's processes, loaded again after its process ended, the third end shown and reloaded from its button, window closed, exit status 0"

