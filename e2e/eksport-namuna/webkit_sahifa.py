#!/usr/bin/python3
"""Runs a page in a WebKitGTK 4.1 web view set up as the program sets up its window's view, and
drives it with a step script: the script (a JavaScript expression) is evaluated every quarter second
until it answers something other than "", which is printed as one line. Run under Xvfb.

    webkit_sahifa.py <page address> <step script file> [seconds] [width] [height]

An answer "kadr <file.png>" takes a picture of the window (ffmpeg's X11 capture) and goes on. An
answer "klav <json>" types {"matn"} into the focused element with key events as GTK hands them to
the view, one every {"oraliq"} ms, clicks {"x", "y"} (view pixels) {"bosish"} ms after the last key
(or runs the JavaScript {"keyin"} in the page then instead), types {"kech"} (when given) from
{"kechOraliq"} ms after the click on, and goes on.
LUMIVAR_KANVAS_GL=1 keeps the engine's GL canvases, for comparison with the program's choice;
LUMIVAR_KONSOL=1 prints the page's console lines too.
"""
import json
import os
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gdk, GLib, Gtk, WebKit2  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webkit_sozlama import window_settings  # noqa: E402

page, script_file = sys.argv[1:3]
limit = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
width = int(sys.argv[4]) if len(sys.argv) > 4 else 1180
height = int(sys.argv[5]) if len(sys.argv) > 5 else 760
with open(script_file, encoding="utf-8") as f:
    step = f.read()

settings = window_settings(console_to_stdout=os.environ.get("LUMIVAR_KONSOL") == "1")

window = Gtk.Window()
window.set_default_size(width, height)
view = WebKit2.WebView.new_with_settings(settings)
window.add(view)
window.show_all()
status = {"code": 1, "started": False}


def finish(line, code):
    if status.get("done"):
        return
    status["done"] = True
    print(line, flush=True)
    status["code"] = code
    Gtk.main_quit()


def put_key(keyval, state, press):
    e = Gdk.Event.new(Gdk.EventType.KEY_PRESS if press else Gdk.EventType.KEY_RELEASE)
    e.key.window = window.get_window()
    e.key.send_event = 1
    e.key.time = Gtk.get_current_event_time()
    e.key.keyval = keyval
    e.key.state = state
    found, keys = Gdk.Keymap.get_for_display(Gdk.Display.get_default()).get_entries_for_keyval(keyval)
    if found and keys:
        e.key.hardware_keycode = keys[0].keycode
        e.key.group = keys[0].group
    e.set_device(Gdk.Display.get_default().get_default_seat().get_keyboard())
    e.put()


def put_click(x, y):
    for kind in (Gdk.EventType.BUTTON_PRESS, Gdk.EventType.BUTTON_RELEASE):
        e = Gdk.Event.new(kind)
        e.button.window = view.get_window()
        e.button.send_event = 1
        e.button.time = Gtk.get_current_event_time()
        e.button.x = float(x)
        e.button.y = float(y)
        e.button.button = 1
        e.set_device(Gdk.Display.get_default().get_default_seat().get_pointer())
        e.put()


def type_at(ch, ms):
    keyval = Gdk.unicode_to_keyval(ord(ch))
    state = Gdk.ModifierType.SHIFT_MASK if ch.isupper() else Gdk.ModifierType(0)

    def key():
        put_key(keyval, state, True)
        put_key(keyval, state, False)
        return False

    GLib.timeout_add(ms, key)


def type_then_click(spec):
    view.grab_focus()
    gap = int(spec.get("oraliq", 25))
    chars = list(spec["matn"])
    for i, ch in enumerate(chars):
        type_at(ch, i * gap)

    def after():
        if "keyin" in spec:
            evaluate(spec["keyin"], lambda answer, error: None)
        else:
            put_click(spec["x"], spec["y"])
        return False

    click_ms = max(len(chars) - 1, 0) * gap + int(spec.get("bosish", 100))
    GLib.timeout_add(click_ms, after)
    for i, ch in enumerate(spec.get("kech", "")):
        type_at(ch, click_ms + int(spec.get("kechOraliq", 50)) + i * gap)


def evaluate(script, then):
    """Runs `script` in the page and hands its answer as text to `then`, or None and the error's text."""
    def done(source, result):
        try:
            value = view.evaluate_javascript_finish(result)
            then(value.to_string() if value is not None else "", None)
        except GLib.Error as e:
            then(None, e.message)

    view.evaluate_javascript(script, -1, None, None, None, done)


def poll():
    def done(answer, error):
        if error is not None:
            answer = "xato javascript: " + error
        if answer.startswith("kadr "):
            x, y = window.get_position()
            subprocess.run(
                ["ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-video_size", f"{width}x{height}",
                 "-i", f"{os.environ['DISPLAY']}+{x},{y}", "-frames:v", "1", answer[5:]],
                check=False)
        elif answer.startswith("klav "):
            type_then_click(json.loads(answer[5:]))
        elif answer:
            finish(answer, 0)

    evaluate(step, done)
    return True


def loaded(v, event):
    if event == WebKit2.LoadEvent.FINISHED and not status["started"]:
        status["started"] = True
        GLib.timeout_add(250, poll)


view.connect("load-changed", loaded)
view.connect("web-process-terminated", lambda v, reason: finish("xato veb jarayoni to'xtadi: " + reason.value_nick, 2))
# The step script's own state (its globals named "__…") goes with the time-out, to show where it stood.
STATE = "JSON.stringify(Object.fromEntries(Object.keys(globalThis).filter((k) => k.startsWith('__')).map((k) => [k, globalThis[k]])))"


def timed_out():
    evaluate(STATE, lambda state, error: finish("xato vaqt tugadi " + (state if error is None else error), 3))
    GLib.timeout_add(5000, lambda: finish("xato vaqt tugadi", 3))
    return False


GLib.timeout_add(int(limit * 1000), timed_out)
view.load_uri(page)
Gtk.main()
sys.exit(status["code"])
