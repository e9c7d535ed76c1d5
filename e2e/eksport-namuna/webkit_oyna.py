#!/usr/bin/python3
"""Exports the sample project in a WebKitGTK 4.1 web view, the engine of the program's desktop
window, set up as the program sets up its own view. The page is the program's window page (served by
the program in headless mode); the export dialog's test entry is loaded into it and driven through
its buttons. Prints one line "natija <text> | <time estimate> | <export ms>" with the dialog's
result, or "xato <reason>" (a failure of the export: "xato <text> | <time estimate> | <ms to it>"). The dialog's stored choices may be given as JSON.

    webkit_oyna.py <page address> <test entry address> <project folder> [seconds] [choices]
"""
import json
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webkit_sozlama import window_settings  # noqa: E402

page, entry, folder = sys.argv[1:4]
limit = float(sys.argv[4]) if len(sys.argv) > 4 else 240.0
choices = sys.argv[5] if len(sys.argv) > 5 else ""

settings = window_settings(console_to_stdout=True)

window = Gtk.Window()
window.set_default_size(1180, 760)
view = WebKit2.WebView.new_with_settings(settings)
window.add(view)
window.show_all()
status = {"code": 1}


def finish(line, code):
    print(line, flush=True)
    status["code"] = code
    Gtk.main_quit()


def run(script, then):
    def done(source, result):
        try:
            value = view.evaluate_javascript_finish(result)
            then(value.to_string() if value is not None else "")
        except GLib.Error as e:
            finish("xato javascript: " + e.message, 1)

    view.evaluate_javascript(script, -1, None, None, None, done)


# One step of the drive, asked again every half second until it answers something other than "".
STEP = """(() => {
  const s = globalThis.__eksport ??= { bosqich: 'yukla' };
  const q = (n) => document.querySelector(`[data-eksport="${n}"]`);
  if (s.bosqich === 'yukla') {
    if (%s) localStorage.setItem('eksport:sozlama', %s);
    const t = document.createElement('script'); t.type = 'module'; t.src = %s;
    t.onerror = () => { s.bosqich = 'tamom'; s.natija = 'xato test sahifasi yuklanmadi'; };
    document.head.append(t); s.bosqich = 'kut'; return '';
  }
  if (s.bosqich === 'kut') {
    if (!globalThis.eksportSinovi) return '';
    s.bosqich = 'ochilmoqda';
    globalThis.eksportSinovi.och(%s).then(() => { s.bosqich = 'sozla'; }, (e) => { s.bosqich = 'tamom'; s.natija = 'xato ' + e; });
    return '';
  }
  if (s.bosqich === 'sozla') {
    const vaqt = q('vaqt'), tugma = q('boshlash');
    if (!vaqt || !tugma || tugma.disabled || vaqt.textContent.includes('lchanmoqda')) return '';
    s.vaqt = vaqt.textContent; s.bosh = performance.now(); tugma.click(); s.bosqich = 'eksport'; return '';
  }
  if (s.bosqich === 'eksport') {
    const tayyor = q('tayyor'), xato = q('xato'), holat = q('holat');
    // When the progress first leaves nought per cent.
    if (s.nol === undefined && holat && /^[1-9]\d*%%/.test(holat.textContent)) s.nol = Math.round(performance.now() - s.bosh);
    if (tayyor) return 'natija ' + tayyor.textContent + ' | ' + s.vaqt + ' | 0%%=' + s.nol + ' | ' + Math.round(performance.now() - s.bosh) + ' ms';
    if (xato) return 'xato ' + xato.textContent + ' | ' + s.vaqt + ' | ' + Math.round(performance.now() - s.bosh) + ' ms';
    return '';
  }
  return s.natija ?? '';
})()""" % (json.dumps(bool(choices)), json.dumps(choices), json.dumps(entry), json.dumps(folder))


def poll():
    run(STEP, lambda answer: finish(answer, 0) if answer else None)
    return True


def loaded(v, event):
    if event == WebKit2.LoadEvent.FINISHED:
        GLib.timeout_add(500, poll)


def crashed(v, reason):
    finish("xato veb jarayoni to'xtadi: " + reason.value_nick, 2)


view.connect("load-changed", loaded)
view.connect("web-process-terminated", crashed)
GLib.timeout_add(int(limit * 1000), lambda: finish("xato vaqt tugadi", 3))
view.load_uri(page)
Gtk.main()
sys.exit(status["code"])
