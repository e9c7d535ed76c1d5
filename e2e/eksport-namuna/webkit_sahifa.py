#!/usr/bin/python3
"""Runs a page in a WebKitGTK 4.1 web view set up as the program sets up its window's view, and
drives it with a step script: the script (a JavaScript expression) is evaluated every quarter second
until it answers something other than "", which is printed as one line. Run under Xvfb.

    webkit_sahifa.py <page address> <step script file> [seconds] [width] [height]

An answer "kadr <file.png>" takes a picture of the window (ffmpeg's X11 capture) and goes on.
LUMIVAR_KANVAS_GL=1 keeps the engine's GL canvases, for comparison with the program's choice;
LUMIVAR_KONSOL=1 prints the page's console lines too.
"""
import os
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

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
    print(line, flush=True)
    status["code"] = code
    Gtk.main_quit()


def poll():
    def done(source, result):
        try:
            value = view.evaluate_javascript_finish(result)
            answer = value.to_string() if value is not None else ""
        except GLib.Error as e:
            answer = "xato javascript: " + e.message
        if answer.startswith("kadr "):
            x, y = window.get_position()
            subprocess.run(
                ["ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-video_size", f"{width}x{height}",
                 "-i", f"{os.environ['DISPLAY']}+{x},{y}", "-frames:v", "1", answer[5:]],
                check=False)
        elif answer:
            finish(answer, 0)

    view.evaluate_javascript(step, -1, None, None, None, done)
    return True


def loaded(v, event):
    if event == WebKit2.LoadEvent.FINISHED and not status["started"]:
        status["started"] = True
        GLib.timeout_add(250, poll)


view.connect("load-changed", loaded)
view.connect("web-process-terminated", lambda v, reason: finish("xato veb jarayoni to'xtadi: " + reason.value_nick, 2))
GLib.timeout_add(int(limit * 1000), lambda: finish("xato vaqt tugadi", 3))
view.load_uri(page)
Gtk.main()
sys.exit(status["code"])
