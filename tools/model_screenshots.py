#!/usr/bin/env python3
"""Screenshots of the model's scenes for docs/screenshots/after/: the dress-up, the Christmas
dress-up, the make-over and the spa at 4:3, 16:9 and 21:9, as they open and once played (dressed,
made up, treated), for two looks (the lightest skin with straight black hair, the darkest with an
afro). Played by the game itself in a real window under Xvfb (tests/xvfb.sh):

    python3 tools/model_screenshots.py [OUT_DIR]

Needs the built game (build/ci/app/fashion-street).
"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else ROOT / "docs/screenshots/after"
SIZES = ["1024x768", "1280x720", "2520x1080"]
LOOKS = {"light": (0, 0, 0), "dark": (4, 3, 2)}  # skin tone, hair colour, kind of hair
# Scene, the script that plays it (its own look lines replaced), where it stops.
PLAYED = {
    "DressUp": ROOT / "tests/screenshots/dressed_up.txt",
    "XmasDressup": ROOT / "tests/screenshots/dressed_xmas.txt",
    "MakeOver": ROOT / "tests/scripts/make_over.txt",
    "Spa": ROOT / "tests/scripts/spa.txt",
}
CHOSEN = "set-pref ModelSkinTone int 0"


def look_lines(look):
    tone, colour, kind = LOOKS[look]
    return ["set-pref ModelSkinTone int %d" % tone, "set-pref ModelHairColour int %d" % colour,
            "set-pref ModelHairKind int %d" % kind]


def played(scene, look):
    """The scene's script with this look, up to the button that leaves it."""
    out = []
    for line in PLAYED[scene].read_text().splitlines():
        if line.startswith(("click Canvas/Done", "click Canvas/Next")):
            break
        if line == CHOSEN:
            continue
        out.append(line)
        if line == "load " + scene:
            out += look_lines(look)
    return out + ["wait 1.5"]


def opened(scene, look):
    return ["load " + scene] + look_lines(look) + ["frames 30"]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    game = ROOT / "build/ci/app/fashion-street"
    runs = []
    with tempfile.TemporaryDirectory() as tmp:
        for scene in PLAYED:
            for look in LOOKS:
                for state, lines in (("undressed", opened(scene, look)), ("dressed", played(scene, look))):
                    script = pathlib.Path(tmp) / ("%s-%s-%s.txt" % (scene, state, look))
                    script.write_text("\n".join(lines) + "\n")
                    for size in SIZES:
                        runs.append((script, OUT / ("%s-%s-%s-%s.png" % (scene, state, look, size)), size))
        commands = "\n".join('"%s" --prefs :memory: --script "%s" --window %s --screenshot "%s" >/dev/null || exit 1'
                             % (game, s, size, out) for s, out, size in runs)
        subprocess.run(["bash", "-c", '. "%s/tests/xvfb.sh"; start_xvfb 2560x1440 "%s/x"\n%s' % (ROOT, tmp, commands)],
                       check=True)
    print("wrote %d screenshots in %s" % (len(runs), OUT))


if __name__ == "__main__":
    main()
