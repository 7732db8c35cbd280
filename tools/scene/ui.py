"""Widgets shared by the menu scenes: plain buttons (with room for extra components), the back
button, titled panels and calls to the menu controller. Canvas units: 1920 x 1080, origin
top-left, y down (see hud.py)."""

from hud import (rect, stretch, image, label, widget, text_widget, heading_widget, panel_image, button_image, PANEL,
                 YELLOW, WHITE, DARK, BOLD, TITLE, HEADING)
from scenelib import obj, comp, call, event


def menu_call(operation, *args):
    """A call to the menu controller (GameMainMenu on the menu canvas)."""
    return call("menuCanvas", operation, *args, component="GameMainMenu")


def btn(id, name, layout, text, calls, color=(0.2, 0.45, 0.2, 1), size=34, sound=False, active=None,
        extra=(), children=(), interactable=None, picture=None, icon=None):
    """A button with a label. `sound` adds the click sound for calls that make none themselves.
    A plain button is a rounded face with a darker edge; one with a picture shows the picture as
    it is. With `icon`, the icon sits left of the words."""
    fields = {"onClick": event(*calls)}
    if interactable is not None:
        fields["interactable"] = interactable
    face = image(list(color), picture=picture) if picture else button_image(list(color))
    comps = [layout, face, comp("Button", **fields)]
    if sound:
        comps.append(comp("PlayButtonPressSound", buttonSound=True))
    kids = list(children)
    w, h = layout["fields"]["sizeDelta"]
    if text and icon and w < 1.5 * h:  # a squarish button: the icon above the words
        kids.append(widget(None, "Icon", rect((0.5, 0), (w, h * 0.6), (0, h * 0.08)), [
            label("", size, hit=False, icon=icon, icon_size=int(h * 0.45))]))
        kids.append(widget(None, "Label", rect((0.5, 1), (w, h * 0.35), (0, -h * 0.08)), [
            label(text, size, hit=False, font=BOLD)]))
    elif text and icon:  # the icon left of the words
        kids.append(widget(None, "Icon", rect((0, 0.5), (h, h), (8, 0)), [label("", size, hit=False, icon=icon,
                                                                            icon_size=int(h * 0.5))]))
        beside = comp("RectLayout", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[h * 0.4, 0],
                      sizeDelta=[-h * 0.8, 0])
        kids.append(widget(None, "Label", beside, [label(text, size, hit=False, font=BOLD)]))
    elif text:
        kids.append(widget(None, "Label", stretch(), [label(text, size, hit=False, font=BOLD)]))
    return obj(id=id, name=name, active=active, comps=comps + list(extra), children=kids or None)


def back_button(layout=None):
    return btn(None, "BackBtn", layout or rect((0, 0), (190, 100), (30, 30)), "BACK", [menu_call("GenericBackBtn")],
               color=[0.45, 0.15, 0.1, 1], size=30, icon="arrow-left-bold")


def titled_panel(id, name, title, comps, children, active=False, transparent=False):
    """A full-screen panel with its title on top."""
    background = [] if transparent else [image([0.05, 0.08, 0.05, 0.92])]
    return widget(id, name, stretch(), background + list(comps), active=active, children=[
        heading_widget(None, "Title", rect((0.5, 0), (1200, 100), (0, 24)), title, TITLE)] + list(children))


def window(id, name, title, size, children, active=False, comps=()):
    """A pop-up window over a dimmed screen: a rounded panel with a soft shadow and its heading."""
    return widget(id, name, stretch(), [image([0, 0, 0, 0.6])] + list(comps), active=active, children=[
        widget(None, "Window", rect((0.5, 0.5), size), [panel_image(PANEL, 36, 48, 5)], children=[
            heading_widget(None, "Title", rect((0.5, 0), (size[0] - 40, 80), (0, 20)), title, HEADING)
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
    return widget(None, "Coins", layout, [panel_image(DARK, 40, 20)], children=[
        widget(None, "Icon", rect((0, 0.5), (56, 56), (12, 0)), [image(WHITE, picture="coin")]),
        text_widget(id, "CoinText", rect((0, 0.5), (220, 60), (80, 0)), "0", 44, YELLOW, "Left", font=BOLD)])
