"""The web view settings of the program's desktop window (src/host/oyna_gtk.cpp), for the scripts
that run pages in WebKitGTK 4.1 as the window does. LUMIVAR_KANVAS_GL=1 keeps the engine's GL
canvases, for the benchmarks' comparison. These scripts run under Xvfb, whose GL is software, so the
view draws without compositing as the program's window does there; LUMIVAR_KOMPOZITSIYA=1 keeps
the engine's GL compositing, for comparison."""
import os

import gi

gi.require_version("WebKit2", "4.1")
from gi.repository import WebKit2  # noqa: E402


def window_settings(console_to_stdout=False):
    settings = WebKit2.Settings()
    settings.set_enable_developer_extras(False)
    settings.set_enable_write_console_messages_to_stdout(console_to_stdout)
    settings.set_enable_media(True)
    settings.set_enable_webaudio(True)
    settings.set_enable_mediasource(True)
    settings.set_enable_encrypted_media(False)
    if os.environ.get("LUMIVAR_KOMPOZITSIYA") != "1":
        settings.set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)
    if os.environ.get("LUMIVAR_KANVAS_GL") != "1":
        features = WebKit2.Settings.get_all_features()
        for i in range(features.get_length()):
            if features.get(i).get_identifier() == "CanvasUsesAcceleratedDrawing":
                settings.set_feature_enabled(features.get(i), False)
    return settings
