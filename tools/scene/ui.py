"""Widgets shared by the menu scenes: plain buttons (with room for extra components), the back
button, titled panels and calls to the menu controller. Canvas units: 1920 x 1080, origin
top-left, y down (see hud.py)."""

from hud import rect, stretch, image, label, widget, text_widget, PANEL, YELLOW, WHITE, DARK
from scenelib import obj, comp, call, event


def menu_call(operation, *args):
    """A call to the menu controller (GameMainMenu on the menu canvas)."""
    return call("menuCanvas", operation, *args, component="GameMainMenu")


def btn(id, name, layout, text, calls, color=(0.2, 0.45, 0.2, 1), size=34, sound=False, active=None,
        extra=(), children=(), interactable=None, picture=None):
    """A button with a label. `sound` adds the click sound for calls that make none themselves."""
    fields = {"onClick": event(*calls)}
    if interactable is not None:
        fields["interactable"] = interactable
    comps = [layout, image(list(color), **({"picture": picture} if picture else {})), comp("Button", **fields)]
    if sound:
        comps.append(comp("PlayButtonPressSound", buttonSound=True))
    kids = list(children)
    if text:
        kids.append(widget(None, "Label", stretch(), [label(text, size, hit=False)]))
    return obj(id=id, name=name, active=active, comps=comps + list(extra), children=kids or None)


def back_button(layout=None):
    return btn(None, "BackBtn", layout or rect((0, 0), (150, 100), (30, 30)), "BACK", [menu_call("GenericBackBtn")],
               color=[0.45, 0.15, 0.1, 1], size=30)


def titled_panel(id, name, title, comps, children, active=False, transparent=False):
    """A full-screen panel with its title on top."""
    background = [] if transparent else [image([0.05, 0.08, 0.05, 0.92])]
    return widget(id, name, stretch(), background + list(comps), active=active, children=[
        text_widget(None, "Title", rect((0.5, 0), (1200, 100), (0, 24)), title, 72, YELLOW)] + list(children))


def window(id, name, title, size, children, active=False, comps=()):
    """A pop-up window over a dimmed screen."""
    return widget(id, name, stretch(), [image([0, 0, 0, 0.6])] + list(comps), active=active, children=[
        widget(None, "Window", rect((0.5, 0.5), size), [image(PANEL)], children=[
            text_widget(None, "Title", rect((0.5, 0), (size[0] - 40, 80), (0, 20)), title, 56, YELLOW)
        ] + list(children))])


def pulse(low=1.0, high=1.08, seconds=0.6, enabled=True):
    """An attention animation: the widget swells and shrinks without end."""
    return comp("Animator", enabled=enabled, entryState="Low", parameters=[], states=[
        {"name": "Low", "duration": seconds, "curve": "Smooth", "keys": [
            {"target": "", "channel": "Scale", "value": [low, low, 1]}]},
        {"name": "High", "duration": seconds, "curve": "Smooth", "keys": [
            {"target": "", "channel": "Scale", "value": [high, high, 1]}]}], transitions=[
        {"from": "Low", "to": "High", "afterFinished": True}, {"from": "High", "to": "Low", "afterFinished": True}])


def coins_block(id, layout):
    """A coin icon with the balance (GameMainMenu keeps the text current)."""
    return widget(None, "Coins", layout, [image(DARK)], children=[
        widget(None, "Icon", rect((0, 0.5), (56, 56), (12, 0)), [image(WHITE, picture="coin")]),
        text_widget(id, "CoinText", rect((0, 0.5), (220, 60), (80, 0)), "0", 44, YELLOW, "Left")])
