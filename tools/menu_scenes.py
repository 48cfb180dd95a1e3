#!/usr/bin/env python3
"""Writes the controls around play: the settings popup that every playable scene carries
(assets/resources/ui/SettingsPopup.json, with the parents' gate), the exit panel of the first
scene (assets/resources/ui/ExitPanel.json) and the Menu scene. Run from anywhere:

    python3 tools/menu_scenes.py

and commit what it writes. The store and play generators place the popup in their scenes by
its template name; run them too after changing the popup's name or root.

Everything a child must reach stands within x = ±667 canvas units (the 4:3 view of tablets)
and above y = −390, clear of a banner at the bottom. No control needs reading: each button is
a picture; words are for the parents.
"""

import json
import pathlib

from activities import ACTIVITIES, WAYS
from play_scenes import ROOT, dump, emoji, image, label, node, picture, rect, text, write

POPUP = "ui/SettingsPopup"
EXIT_PANEL = "ui/ExitPanel"

# Pictures of the music and sound buttons (on, off), the notification switch, the vibration and
# the tutorial toggles (on, off).
MUSIC = ("🎶", "🔇")
SOUND = ("🔔", "🔕")
NOTIFY = ("📬", "📭")
VIBRATE = ("📳", "📴")
TUTOR = ("👆", "🙈")
# A switch's picture alone hardly tells on from off (📬, 📭): a badge in its corner says it.
BADGE = ("✅", "⛔")

CORNER = (615, 445)  # the settings button, in the top right corner of the 4:3 view
ROW_STEP = 115       # the row's buttons hang below it, in two columns: the right one the
COLUMN_STEP = 130    # music, sound and the ways out, the left one the switches; the volume
SLIDER_LENGTH = 330  # sliders lie left of the music and sound buttons


def round_button(name, at, size, color, icon, target, op, arg=None, extra=(), icon_scale=0.75):
    binding = {"target": target, "operation": op}
    if arg is not None:
        binding["arg"] = arg
    return node(name, at, [rect(size, size), image("shape:circle", color), {"type": "Button", "onClick": [binding]},
                           *extra],
                [picture("Icon", [0, 0], icon, int(size * icon_scale))])


def scale_state(start, end, length):
    return {"length": length, "keys": [{"time": 0, "localScale": [start, start, 1]},
                                       {"time": length, "localScale": [end, end, 1]}]}


def blocker(name, active=False, alpha=0.45):
    return node(name, [0, 0], [rect(2800, 1400), image("shape:rect", [0, 0, 0, alpha])], active=active)


# ---- The parents' gate ---------------------------------------------------------------------------

HOLD_SECONDS = 1.5   # the confirm key is held this long to send the answer
REST_SECONDS = 10    # the rest after two wrong answers
PAD = "#7e57c2"


def gate():
    """The parents' gate: a sum in words for the parent, a pad of digits in two rows with a back
    key and a confirm key that is held until its bar fills, and the picture of a rest (an
    hourglass over a draining bar) that stands in the pad's place after two wrong answers."""
    to_gate = "../../.."  # from a key of the pad to the gate
    keys = []
    for i, d in enumerate([1, 2, 3, 4, 5, 6, 7, 8, 9, 0]):
        at = [-360 + 180 * (i % 5), 90 - 140 * (i // 5)]
        keys.append(node(str(d), at, [rect(150, 120), image("shape:roundrect", PAD),
                                       {"type": "Button", "onClick": [{"target": to_gate,
                                                                       "operation": "Digit", "arg": d}]}],
                         [label("Label", [0, 0], 150, 120, str(d), 64, "#ffffff")]))
    keys.append(node("Back", [-270, -200], [rect(330, 120), image("shape:roundrect", "#b39ddb"),
                                            {"type": "Button", "onClick": [{"target": to_gate,
                                                                            "operation": "Back"}]}],
                     [picture("Icon", [0, 0], "⬅️", 80)]))
    # The confirm key answers its press and its release, not a click: only a hold sends.
    keys.append(node("Confirm", [180, -200], [rect(330, 120), image("shape:roundrect", "#a5d6a7"),
                                              {"type": "EventTrigger",
                                               "pointerDown": [{"target": to_gate, "operation": "HoldDown"}],
                                               "pointerUp": [{"target": to_gate, "operation": "HoldUp"}]}],
                     [node("Fill", [0, 0], [rect(330, 120), image("shape:roundrect", "#43a047", hit=False,
                                                                   fillAmount=0)]),
                      picture("Icon", [0, 0], "✔️", 80)]))
    # How to send, for the parent; it goes with the pad during a rest.
    keys.append(label("Hint", [0, -315], 1100, 60,
                      "For grown-ups: tap the answer, then hold the green key until it fills.", 30))
    rest = node("Rest", [0, 0], None, [
        picture("Hourglass", [0, 40], "⏳", 220),
        node("Bar", [0, -170], [rect(600, 40), image("shape:roundrect", "#d1c4e9", hit=False)],
             [node("Fill", [0, 0], [rect(600, 40), image("shape:roundrect", PAD, hit=False)])]),
    ], active=False)
    panel = node("Panel", [0, 0], None, [
        blocker("Blocker", active=True, alpha=0.6),
        node("Card", [0, 40], [rect(1240, 820), image("shape:roundrect", "#fff8e1")]),
        picture("Lock", [-540, 380], "🔒", 110),
        label("Question", [0, 370], 940, 100, "", 40),
        label("Answer", [0, 240], 400, 100, "", 80, PAD),
        node("Pad", [0, 0], None, keys),
        rest,
        round_button("Close", [540, 380], 110, "#ef5350", "✖️", "../..", "Close"),
    ], active=False)
    return node("Gate", [0, 0], [{"type": "ParentsGate", "Panel": "./Panel", "Question": "./Panel/Question",
                                  "Answer": "./Panel/Answer", "Pad": "./Panel/Pad",
                                  "Hold": "./Panel/Pad/Confirm/Fill", "Rest": "./Panel/Rest",
                                  "RestBar": "./Panel/Rest/Bar/Fill", "holdSeconds": HOLD_SECONDS,
                                  "restSeconds": REST_SECONDS}], [panel])


# ---- The settings popup ---------------------------------------------------------------------------

def shows(icon, pictures):
    """What shows a toggle's state on the picture `icon` (a path from the toggle)."""
    return {"type": "TogglePicture", "image": icon, "onSprite": emoji(pictures[0]), "offSprite": emoji(pictures[1])}


def badge():
    return picture("Badge", [38, -38], BADGE[0], 40)


def switch(name, at, pictures, target, op):
    """A round toggle a tap flips, its picture and its badge showing on or off."""
    return node(name, at, [rect(110, 110), image("shape:circle", "#ffffff"),
                           {"type": "Toggle", "onValueChanged": [{"target": target, "operation": op}]},
                           shows("./Icon", pictures), shows("./Badge", BADGE)],
                [picture("Icon", [0, 0], pictures[0], 82), badge()])


def popup_slider(name, y):
    """A volume gauge left of its button (0 at the left): it shows the stored volume, which only
    the button beside it switches, so a finger cannot move it."""
    x = -(SLIDER_LENGTH / 2 + 100)
    return node(name, [x, y], [rect(SLIDER_LENGTH, 70), image("shape:roundrect", "#ffffff"), {"type": "Slider"},
                               {"type": "CanvasGroup", "interactable": False},
                               {"type": "SliderHandle", "handle": "./Handle", "length": SLIDER_LENGTH}],
                [node("Handle", [SLIDER_LENGTH / 2, 0], [rect(76, 76), image("shape:circle", "#f48fb1", hit=False)])])


def popup():
    root = "../.."  # from a button of the row to the popup's root
    white = "#ffffff"
    row = [
        round_button("Music", [0, -ROW_STEP], 110, white, MUSIC[0], root, "BGMVolumeControl"),
        round_button("Sound", [0, -2 * ROW_STEP], 110, white, SOUND[0], root, "SoundVolumeControl"),
        round_button("Home", [0, -3 * ROW_STEP], 110, white, WAYS["Home"], root, "GotoHome", 0),
        round_button("Menu", [0, -4 * ROW_STEP], 110, white, WAYS["Menu"], root, "GotoMenu", 0),
        round_button("Restart", [0, -5 * ROW_STEP], 110, white, "🔄", root, "GotoRestart"),
        popup_slider("MusicSlider", -ROW_STEP),
        popup_slider("SoundSlider", -2 * ROW_STEP),
        switch("Vibrate", [-COLUMN_STEP, -3 * ROW_STEP], VIBRATE, root, "vibrateToggleControl"),
        switch("Tutorial", [-COLUMN_STEP, -4 * ROW_STEP], TUTOR, root, "TutorialToggleControl"),
        # The switch belongs to the parents: a tap asks the gate, which flips the toggle.
        node("Notify", [-COLUMN_STEP, -5 * ROW_STEP],
             [rect(110, 110), image("shape:circle", white),
              {"type": "Button", "onClick": [{"target": ".", "operation": "Ask"}]},
              {"type": "GatedButton", "gate": "../../Gate", "toggle": "./State"}],
             [picture("Icon", [0, 0], NOTIFY[0], 82), badge(),
              node("State", [0, 0], [{"type": "Toggle"}, {"type": "NotificationToggleButton"},
                                     shows("../Icon", NOTIFY), shows("../Badge", BADGE)])]),
    ]
    animator = {"type": "Animator", "states": {"SettingsAnimIn": scale_state(0, 1, 0.8),
                                               "SettingsAnimOut": scale_state(1, 0, 0.8)}}
    manager = {
        "type": "SettingsManager", "settingsBtn": "./SettingsBtn", "btnsMask": "./Mask", "btns": "./Row",
        "bgmBtn": "./Row/Music/Icon", "soundBtn": "./Row/Sound/Icon",
        "BGMSlider": "./Row/MusicSlider", "soundSlider": "./Row/SoundSlider",
        "VibrateToggle": "./Row/Vibrate", "TutorialToggle": "./Row/Tutorial",
        "btnSprs": [emoji(MUSIC[0]), emoji(MUSIC[1]), emoji(SOUND[0]), emoji(SOUND[1])],
    }
    return node("Settings", None, [manager], [
        blocker("Mask"),
        node("Row", CORNER, [animator], row, active=False, scale=[0, 0, 1]),
        round_button("SettingsBtn", CORNER, 96, "#f48fb1", "⚙️", "..", "SettingsControl", icon_scale=0.8),
        gate(),
    ], scale=0.01)


# ---- The exit panel -------------------------------------------------------------------------------

def exit_panel():
    def answer(name, at, color, icon, op, caption):
        b = round_button(name, at, 200, color, icon, "../..", op, icon_scale=0.6)
        b["children"].append(label("Label", [0, -135], 240, 60, caption, 40))
        return b

    panel = node("Panel", [0, 0], [{"type": "Animator", "states": {"movein": scale_state(0, 1, 0.3),
                                                                   "moveout": scale_state(1, 0, 0.3)}}], [
        node("Card", [0, 20], [rect(960, 700), image("shape:roundrect", "#fff8e1")]),
        picture("Door", [0, 230], "🚪", 170),
        label("Question", [0, 90], 900, 80, "Leave the game?", 52),
        answer("Yes", [-220, -120], "#f48fb1", "👋", "ExitApplication", "Yes"),
        answer("No", [220, -120], "#7cc36e", "▶️", "ClosePanel", "No"),
    ], active=False)
    o = node("ExitPanel", None, [{"type": "ExitPanel", "Panel": "./Panel", "BlockPanel": "./Block"}],
             [blocker("Block", alpha=0.55), panel], scale=0.01)
    o["tag"] = "GameController"
    return o


# ---- The Menu scene ---------------------------------------------------------------------------------

# The Menu's tile colour of each activity, in their order.
ACTIVITY_COLOURS = {"DressUp": "#f8bbd0", "XmasDressup": "#c8e6c9", "MakeOver": "#e1bee7",
                    "MakeOverTobra": "#ffe0b2", "Spa": "#b3e5fc", "RewardMenu": "#fff59d"}

MENU_SOUNDS = ["Click", "Reveal"]


def activity(i, scene, icon, name):
    color = ACTIVITY_COLOURS[scene]
    at = [-420 + 420 * (i % 3), 190 - 290 * (i // 3)]
    return node(scene, at, [rect(380, 250), image("shape:roundrect", color),
                            {"type": "Button", "onClick": [{"target": "/Switch", "operation": "LoadLevel",
                                                            "arg": scene}]},
                            {"type": "ButtonNew"}],
                [picture("Picture", [0, 25], icon, 160), label("Name", [0, -95], 370, 50, name, 34)])


def volume_slider(name, at, icon, op):
    """A track with a handle that shows the value (0 at the left), and its picture."""
    return node(name, at, [rect(420, 70), image("shape:roundrect", "#ffffff"),
                           {"type": "Slider", "onValueChanged": [{"target": "..", "operation": op,
                                                                  "arg": {"object": "."}}]},
                           {"type": "SliderHandle", "handle": "./Handle", "length": 420}],
                [picture("Icon", [-270, 0], icon, 90),
                 node("Handle", [210, 0], [rect(80, 80), image("shape:circle", "#f48fb1", hit=False)])])


def gallery_button(scenes):
    """The way to the child's photos (tools/gallery_scenes.py), when the gallery is built."""
    if "Gallery" not in scenes:
        return []
    return [round_button("Gallery", [470, 430], 110, "#ffffff", "🖼️", "/Switch", "LoadLevel", "Gallery",
                         extra=[{"type": "ButtonNew"}])]


def menu_scene(scenes):
    acts = [a for a in ACTIVITIES if a[0] in scenes]
    # The Menu's music is its own player's, which the volume panel sets; the sound manager's
    # music rests meanwhile (SceneMusic).
    player = node("Player", None, [{"type": "AudioControl", "BGM": "./Music", "PlaySound": "./Sounds",
                                    "PlayLoop": "./Loop", "BtnClick": "./Click", "SingleClips": MENU_SOUNDS,
                                    "LoopClips": ["MusicLoop"]}, {"type": "SceneMusic"}],
                  [node("Music", None, [{"type": "AudioSource", "clip": "MusicLoop", "loop": True,
                                         "playOnAwake": True}]),
                   node("Sounds", None, [{"type": "AudioSource"}]),
                   node("Loop", None, [{"type": "AudioSource"}]),
                   node("Click", None, [{"type": "AudioSource", "clip": "Click"}])])
    more = round_button("MoreGames", [-470, 430], 110, "#ffffff", WAYS["GrownUps"], ".", "Ask",
                        extra=[{"type": "MoreGamesManager"},
                               {"type": "GatedButton", "gate": "/Settings/Gate",
                                "onPassed": [{"target": ".", "operation": "MoreBtnClickFun"}]}])
    canvas = node("Canvas", None, None, [
        node("Backdrop", None, [rect(2800, 1400), image("shape:rect", "#fde2ef", hit=False)]),
        label("Title", [0, 440], 700, 120, "Play", 90, "#c2185b"),
        # The way back goes as the way in came, through the loading screen (no advertisement).
        round_button("Home", [-600, 430], 110, "#ffffff", WAYS["Home"], "/Back", "LoadLevelWithLoadingScreen", "Home",
                     extra=[{"type": "ButtonNew"}]),
        more,
        *gallery_button(scenes),
        node("Activities", [0, 0], None, [activity(i, *a) for i, a in enumerate(acts)]),
        node("Volume", [0, -330], [{"type": "SettingPanel", "MusicSlider": "./Music", "SfxSlider": "./Sfx"}], [
            volume_slider("Music", [-300, 0], "🎵", "AdjustMusicVolume"),
            volume_slider("Sfx", [300, 0], "🔔", "AdjustSfxVolume"),
        ]),
    ], scale=0.01)
    return {"name": "Menu", "objects": [
        node("Main Camera", [0, 0, -100], [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#fde2ef"}]),
        canvas,
        player,
        node("Switch", None, [{"type": "SwitchSceneOld"}]),
        node("Back", None, [{"type": "SwitchScene"}]),
        {"template": POPUP},
        {"template": "store/AudioManager"},
    ]}


def main():
    build = json.loads((ROOT / "assets/scenes/build.json").read_text(encoding="utf-8"))
    scenes = set(build) | {p.stem for p in (ROOT / "assets/scenes").glob("*.json")}
    write("assets/resources/%s.json" % POPUP, dump(popup()))
    write("assets/resources/%s.json" % EXIT_PANEL, dump(exit_panel()))
    write("assets/scenes/Menu.json", dump(menu_scene(scenes)))


if __name__ == "__main__":
    main()
