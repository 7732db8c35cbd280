#!/usr/bin/env python3
"""Writes assets/scenes/ads_test.json: the single-network ad manager with a button for each of its
calls (banner, hide, destroy, interstitial, rewarded video) and its test messages on. Not in the
build list; start it with `furrow --scene assets/scenes/ads_test.json`.

Run from anywhere: python3 tools/scene/make_ads_test.py. The output is the same on every run."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ads  # noqa: E402
import scenelib  # noqa: E402
from hud import button, rect, text_widget, widget, image, YELLOW  # noqa: E402
from scenelib import obj, comp, call  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

HEADER = """The ad test scene: the single-network ad manager and its buttons. Written by
tools/scene/make_ads_test.py (edit the generator and run it again)."""


def build():
    def single(operation):
        return call("ads", operation, component="AdmobAdsMultiple")

    calls = [("SHOW BANNER", "LoadBannerAdAdmob"), ("HIDE BANNER", "HideBannerAdAdmob"),
             ("DESTROY BANNER", "DestroyBannerAdAdmob"), ("INTERSTITIAL", "CallAdmobInterstitial"),
             ("REWARDED VIDEO", "CallAdmobRewardedVideo")]
    buttons = [button(None, op, rect((0.5, 0), (520, 100), (0, 260 + 130 * i)), text, [single(op)])
               for i, (text, op) in enumerate(calls)]
    canvas = obj(id="ui", name="UI", comps=[comp("Canvas")], children=[
        widget(None, "Background", rect((0.5, 0.5), (1920, 1080)), [image([0.12, 0.2, 0.12, 1])]),
        text_widget(None, "Title", rect((0.5, 0), (1200, 100), (0, 120)), "AD TEST", 64, YELLOW),
    ] + buttons)
    return {"objects": [ads.single_network_manager(), canvas]}


def main():
    path = os.path.join(ROOT, "assets", "scenes", "ads_test.json")
    size = scenelib.write(path, build(), HEADER)
    print("wrote ads_test.json (%d kB)" % max(1, size // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
