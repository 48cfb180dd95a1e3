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
from play_scenes import ROOT, button, dump, emoji, image, label, node, picture, rect, text, write

POPUP = "ui/SettingsPopup"
EXIT_PANEL = "ui/ExitPanel"
PARENTS = "Parents"

# The grown-ups' door, in the popup and on the Menu: a muted slate plate with a padlock and
# the word, unlike the round bright buttons a child plays with.
DOOR = "#546e7a"
SLATE = "#37474f"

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
ROW_STEP = 115       # the row's buttons hang below it: the music, sound and the ways out,
COLUMN_STEP = 180    # and left of the last one the parents' door, clear of it
ROW_IN = 15          # the row hangs a little left of the button, clear of the 4:3 view's edge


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


def parents_door(name, at, gate_path):
    """The door to the parents' area: a tap asks the gate; a right answer opens the area."""
    return node(name, at, [rect(230, 110), image("shape:roundrect", DOOR),
                           {"type": "Button", "onClick": [{"target": ".", "operation": "Ask"}]},
                           {"type": "GatedButton", "gate": gate_path,
                            "onPassed": [{"target": ".", "operation": "Enter"}]},
                           {"type": "ParentsDoor"}],
                [picture("Icon", [-70, 0], "🔒", 64), label("Label", [35, 0], 140, 50, "Parents", 30, "#ffffff")])


def with_cue(b, target):
    """A switch answers its tap with the settings click, after it has switched (so sound turned
    on is heard at once)."""
    click = next(c for c in b["components"] if c["type"] == "Button")
    click["onClick"].append({"target": target, "operation": "SettingBtnClickSnd"})
    return b


def popup():
    root = "../.."  # from a button of the row to the popup's root
    white = "#ffffff"
    row = [
        with_cue(round_button("Music", [0, -ROW_STEP], 110, white, MUSIC[0], root, "BGMVolumeControl"), root),
        with_cue(round_button("Sound", [0, -2 * ROW_STEP], 110, white, SOUND[0], root, "SoundVolumeControl"), root),
        round_button("Home", [0, -3 * ROW_STEP], 110, white, WAYS["Home"], root, "GotoHome", 0),
        round_button("Menu", [0, -4 * ROW_STEP], 110, white, WAYS["Menu"], root, "GotoMenu", 0),
        round_button("Restart", [0, -5 * ROW_STEP], 110, white, "🔄", root, "GotoRestart"),
        # The parents' switches (notifications, vibration, tutorial hints) live behind it.
        parents_door("Parents", [-COLUMN_STEP, -5 * ROW_STEP], "../../Gate"),
    ]
    animator = {"type": "Animator", "states": {"SettingsAnimIn": scale_state(0, 1, 0.8),
                                               "SettingsAnimOut": scale_state(1, 0, 0.8)}}
    manager = {
        "type": "SettingsManager", "settingsBtn": "./SettingsBtn", "btnsMask": "./Mask", "btns": "./Row",
        "bgmBtn": "./Row/Music/Icon", "soundBtn": "./Row/Sound/Icon",
        "btnSprs": [emoji(MUSIC[0]), emoji(MUSIC[1]), emoji(SOUND[0]), emoji(SOUND[1])],
    }
    return node("Settings", None, [manager], [
        blocker("Mask"),
        node("Row", [CORNER[0] - ROW_IN, CORNER[1]], [animator], row, active=False, scale=[0, 0, 1]),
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
             [blocker("Block", alpha=0.55), panel, play_timer()], scale=0.01)
    o["tag"] = "GameController"
    return o


# ---- The play timer's goodbye ----------------------------------------------------------------------

def play_timer():
    """The goodbye that stands over everything once the parents' timer has run out and the child
    finished what it was doing: a calm night picture, nothing to tap but the grown-ups' door."""
    door = parents_door("Door", [0, -300], "../../Gate")
    for c in door["components"]:
        if c["type"] == "GatedButton":
            c["onPassed"].insert(0, {"target": "../..", "operation": "LetPlayOn"})
    goodbye = node("Goodbye", [0, 0], None, [
        node("Night", [0, 0], [rect(2800, 1400), image("shape:rect", "#283593")]),
        picture("Moon", [0, 170], "🌙", 260),
        picture("Sleep", [-230, 40], "😴", 150),
        picture("Shop", [230, 40], "🏠", 150),
        label("Words", [0, -130], 1100, 60, "Play time is over for now. See you soon!", 40, "#e8eaf6"),
        door,
    ], active=False)
    g = gate()
    return node("PlayTimer", None, [{"type": "PlayTimer", "Goodbye": "./Goodbye"}], [goodbye, g])


# ---- The parents' area ----------------------------------------------------------------------------

INFO = ("Nothing. The game has no accounts and asks for no names, e-mail addresses or contacts. "
        "It keeps no advertising identifier and sends nothing about your child anywhere. "
        "Progress and photos stay on this device (in a browser, in this site's storage) "
        "unless you save them yourself.\n\n"
        "Ads are asked for as child-directed, for a child under the age of consent, "
        "rated G, with no personal data.")


def pill(name, at, w, caption, target, op, arg=None, color="#ffffff", caption_color=SLATE, size=30):
    b = button(name, at, w, 84, color, target, op, arg)
    b["children"] = [label("Label", [0, 0], w - 10, 60, caption, size, caption_color)]
    return b


def grown_up_switch(name, at, pictures, words, extra, binding=None):
    toggle = {"type": "Toggle", "onValueChanged": []}
    if binding:
        toggle["onValueChanged"].append({"target": "/Switches", "operation": binding})
    # Heard after the switch has stored its state, as the popup's switches are.
    toggle["onValueChanged"].append({"target": "/Switches", "operation": "SettingBtnClickSnd"})
    return node(name, at, [{"type": "VibrationSwitch"}] if name == "Vibration" else None, [
        node("Switch", [-200, 0], [rect(100, 100), image("shape:circle", "#ffffff"), toggle,
                                  {"type": "TogglePicture", "image": "./Icon", "onSprite": emoji(pictures[0]),
                                   "offSprite": emoji(pictures[1])},
                                  {"type": "TogglePicture", "image": "./Badge", "onSprite": emoji(BADGE[0]),
                                   "offSprite": emoji(BADGE[1])}, *extra],
             [picture("Icon", [0, 0], pictures[0], 72), picture("Badge", [36, -36], BADGE[0], 36)]),
        label("Words", [80, 0], 420, 60, words, 30, SLATE),
    ])


def storage_notice():
    """Said once in the parents' area when the browser did not promise to keep the progress."""
    return node("StorageNotice", [-330, -290], [rect(640, 90), image("shape:roundrect", "#fff3e0", hit=False)], [
        picture("Icon", [-270, 0], "💾", 60),
        picture("Badge", [-245, -22], "⚠️", 30),
        label("Words", [40, 0], 540, 84,
              "This browser may clear the game's progress when space is short. "
              "Adding the game to the home screen helps keep it.", 22, "#8d4e00"),
    ], active=False)


def parents_scene():
    area = "/Area"
    timer = [pill(str(m) if m else "Off", [-570 + 120 * i, 250], 108, "%d" % m if m else "Off", area, "SetTimer", m)
             for i, m in enumerate([0, 15, 30, 45, 60])]
    left = [
        label("TimerText", [-330, 330], 620, 60, "Play timer: off", 32, SLATE),
        *timer,
        label("PlayedText", [-330, 130], 620, 100, "", 30, SLATE),
        label("AdsText", [-330, -30], 650, 140, "", 24, SLATE),
        label("SpacingText", [-330, -190], 620, 100, "", 24, "#607d8b"),
    ]
    right = [
        label("Switches", [330, 330], 620, 60, "Switches", 32, SLATE),
        grown_up_switch("Notifications", [330, 255], NOTIFY, "Reminders (notifications)",
                        [{"type": "NotificationToggleButton"}]),
        grown_up_switch("Tutorial", [330, 140], TUTOR, "Tutorial hints", [], "TutorialToggleControl"),
        # Last: where the device cannot vibrate it goes, and leaves no gap between the others.
        grown_up_switch("Vibration", [330, 25], VIBRATE, "Vibration", [], "vibrateToggleControl"),
        pill("Export", [180, -60], 290, "Save progress", area, "ExportProgress"),
        pill("Import", [480, -60], 290, "Read progress", area, "ImportProgress"),
        pill("MoreGames", [180, -160], 290, "More games", ".", "MoreBtnClickFun"),
        pill("Photos", [480, -160], 290, "Photos", "/Switch", "LoadLevel", "Gallery"),
        pill("Reset", [180, -260], 290, "Reset everything", area, "AskReset", color="#ffcdd2",
             caption_color="#b71c1c"),
        pill("InfoButton", [480, -260], 290, "What leaves the device", area, "ShowInfo", size=26),
    ]
    right[6]["components"].append({"type": "MoreGamesManager"})
    confirm = node("ResetConfirm", [0, 0], None, [
        blocker("Blocker", active=True, alpha=0.5),
        node("Card", [0, 0], [rect(1000, 520), image("shape:roundrect", "#ffffff")]),
        label("Question", [0, 140], 900, 160,
              "Reset everything? Every store, unlocked item, count and setting is forgotten. Photos stay.", 34,
              SLATE),
        pill("Yes", [-200, -120], 320, "Yes, reset", area, "ConfirmReset", color="#e53935",
             caption_color="#ffffff"),
        pill("No", [200, -120], 320, "No, keep it", area, "CancelReset", color=DOOR, caption_color="#ffffff"),
    ], active=False)
    info = node("Info", [0, 0], None, [
        blocker("Blocker", active=True, alpha=0.5),
        node("Card", [0, 0], [rect(1180, 800), image("shape:roundrect", "#ffffff")]),
        label("Title", [0, 320], 1000, 70, "What leaves the device", 44, SLATE),
        label("Text", [0, 20], 1060, 480, INFO, 30, SLATE),
        pill("Close", [0, -310], 300, "Close", area, "HideInfo", color=DOOR, caption_color="#ffffff"),
    ], active=False)
    canvas = node("Canvas", None, None, [
        node("Backdrop", None, [rect(2800, 1400), image("shape:rect", "#eceff1", hit=False)]),
        label("Title", [0, 440], 700, 90, "For parents", 60, SLATE),
        pill("Leave", [-520, 440], 260, "Back to the game", area, "Leave", color=DOOR, caption_color="#ffffff",
             size=26),
        *left, *right,
        label("StatusText", [0, -380], 1300, 80, "", 24, "#455a64"),
        storage_notice(),
        confirm, info,
    ], scale=0.01)
    area_behaviour = {"type": "ParentsArea", "TimerText": "Canvas/TimerText",
                      "TimerChoices": ["Canvas/%s" % t["name"] for t in timer],
                      "PlayedText": "Canvas/PlayedText", "AdsText": "Canvas/AdsText",
                      "SpacingText": "Canvas/SpacingText", "StatusText": "Canvas/StatusText",
                      "ResetConfirm": "Canvas/ResetConfirm", "Info": "Canvas/Info",
                      "StorageNotice": "Canvas/StorageNotice"}
    switches = {"type": "SettingsManager", "VibrateToggle": "Canvas/Vibration/Switch",
                "TutorialToggle": "Canvas/Tutorial/Switch"}
    return {"name": PARENTS, "objects": [
        node("Main Camera", [0, 0, -100], [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#eceff1"}]),
        canvas,
        node("Area", None, [area_behaviour]),
        node("Switches", None, [switches]),
        node("Switch", None, [{"type": "SwitchSceneOld"}]),
        # No ad in the parents' area: the banner of the scene before goes.
        node("Banner", None, [{"type": "BannerActivate", "AdShow": False}]),
        {"template": "store/AudioManager"},
    ]}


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
    # The more-games link is the parents', in their area behind this door.
    more = parents_door("Parents", [-400, 430], "/Settings/Gate")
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
    write("assets/scenes/%s.json" % PARENTS, dump(parents_scene()))


if __name__ == "__main__":
    main()
