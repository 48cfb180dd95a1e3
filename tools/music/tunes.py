"""The game's tunes as note tables, one per area, read by tools/music/make_music.py.

A melody is bars separated by "|"; a note is NAME:BEATS (C5:1, F#5:0.5, Bb4:2) or r:BEATS for a
rest, and every bar must add up to the metre. Chords are one per bar (C, Am, G7, Dmaj7, F#m7,
Bsus4). A section names its chords, its melody and the instruments of that pass (General MIDI
programs), so a repeat can sound new. Each tune ends on a chord that leads into its first bar:
the loop sounds like the music going on, not starting over.
"""

HOME_A = ("E5:1 G5:1 C6:1 G5:1 | A5:1.5 G5:0.5 E5:2 | F5:1 A5:1 C6:1 A5:1 | G5:3 r:1 |"
          "E5:1 G5:1 C6:1 E6:1 | D6:1.5 C6:0.5 A5:2 | F5:1 A5:1 G5:1 F5:1 | E5:1 D5:1 G5:2")
HOME_A2 = ("E5:1 G5:1 C6:1 G5:1 | A5:1.5 G5:0.5 E5:2 | F5:1 A5:1 C6:1 A5:1 | G5:3 r:1 |"
           "E5:1 G5:1 C6:1 E6:1 | D6:1.5 C6:0.5 A5:2 | F5:1 A5:1 D6:1 C6:1 | E5:1 D5:1 C5:2")
HOME_B = ("A5:0.5 A5:0.5 A5:1 G5:1 F5:1 | G5:0.5 G5:0.5 G5:1 F5:1 E5:1 | E5:1 G5:1 B5:1 G5:1 | A5:3 r:1 |"
          "C6:1 A5:1 F5:1 A5:1 | B5:1 G5:1 D5:1 G5:1 | C6:1.5 B5:0.5 A5:1 E5:1 | D5:2 G5:2")
HOME_A3 = ("E5:1 G5:1 C6:1 G5:1 | A5:1.5 G5:0.5 E5:2 | F5:1 A5:1 C6:1 A5:1 | G5:3 r:1 |"
           "E5:1 G5:1 C6:1 E6:1 | D6:1.5 C6:0.5 A5:2 | F5:1 A5:1 G5:1 F5:1 | E5:1 D5:1 B4:1 D5:1")

HOME = {
    "name": "MusicLoop", "tempo": 120, "metre": 4, "style": "pop",
    "bass": 32, "chords": 24, "drums": True,
    "sections": [
        {"chords": "C Am F G C Am Dm G", "melody": HOME_A, "lead": [12]},
        {"chords": "C Am F G C Am Dm C", "melody": HOME_A2, "lead": [12, 73]},
        {"chords": "F G Em Am F G Am G", "melody": HOME_B, "lead": [9, 73]},
        {"chords": "C Am F G C Am Dm G", "melody": HOME_A3, "lead": [12, 71]},
    ],
}

STORE_A = ("C5:0.5 F5:0.5 A5:0.5 F5:0.5 C6:1 A5:1 | D5:0.5 F5:0.5 A5:0.5 F5:0.5 D6:1 A5:1 |"
           "Bb5:1 A5:0.5 G5:0.5 F5:1 G5:1 | E5:2 C5:2 |"
           "C5:0.5 F5:0.5 A5:0.5 C6:0.5 F6:1 E6:0.5 D6:0.5 | C6:1 A5:1 F5:1 D5:1 |"
           "G5:0.5 A5:0.5 Bb5:1 C6:0.5 Bb5:0.5 A5:0.5 G5:0.5 | F5:1 E5:1 C5:2")
STORE_B = ("D6:1 D6:0.5 C6:0.5 Bb5:1 D6:1 | C6:1 C6:0.5 Bb5:0.5 A5:1 C6:1 | A5:1 G5:0.5 A5:0.5 E5:1 C5:1 |"
           "F5:3 r:1 | Bb5:0.5 C6:0.5 D6:1 F6:1 D6:1 | E6:0.5 D6:0.5 C6:1 G5:1 C6:1 |"
           "Bb5:1 A5:1 G5:1 Bb5:1 | A5:1 G5:1 E5:1 C5:1")

STORE = {
    "name": "MusicStore", "tempo": 125, "metre": 4, "style": "pop",
    "bass": 33, "chords": 4, "drums": True, "claps": True,
    "sections": [
        {"chords": "F Dm Gm C F Dm Gm C", "melody": STORE_A, "lead": [71]},
        {"chords": "F Dm Gm C F Dm Gm C", "melody": STORE_A, "lead": [71, 13]},
        {"chords": "Bb C Am Dm Bb C Gm C", "melody": STORE_B, "lead": [56, 13]},
        {"chords": "F Dm Gm C F Dm Gm C", "melody": STORE_A, "lead": [71, 13]},
    ],
}

DRESS_A = ("D5:2 G5:1 | B5:2 G5:1 | E5:1 G5:1 C6:1 | B5:2 A5:1 | D5:2 G5:1 | B5:2 D6:1 | C6:1 B5:1 A5:1 | A5:3 |"
           "D6:2 B5:1 | A5:2 F#5:1 | G5:2 B5:1 | E6:2 C6:1 | C6:1 B5:1 A5:1 | F#5:1 A5:1 D6:1 |"
           "B5:1.5 A5:0.5 G5:1 | A5:2 F#5:1")
DRESS_B = ("E5:1 G5:1 C6:1 | F#5:1 A5:1 D6:1 | D6:2 B5:1 | G5:3 | E6:1 D6:1 C6:1 | D6:1 C6:1 A5:1 |"
           "B5:2 G5:1 | D5:3 | A5:1 C6:1 E6:1 | D6:2 A5:1 | B5:1 D6:1 G6:1 | E6:2 B5:1 |"
           "C6:1 E6:1 C6:1 | A5:2 C6:1 | B5:2 G5:1 | F#5:1 A5:1 D5:1")
DRESS_A_CHORDS = "G Em C D G Em Am D G B7 Em C Am D G D7"
DRESS_B_CHORDS = "C D Bm Em C D G G Am D G Em C D7 G D7"

DRESS = {
    "name": "MusicDressUp", "tempo": 160, "metre": 3, "style": "waltz",
    "bass": 45, "chords": 46, "pad": 49, "drums": False,
    "sections": [
        {"chords": DRESS_A_CHORDS, "melody": DRESS_A, "lead": [73]},
        {"chords": DRESS_B_CHORDS, "melody": DRESS_B, "lead": [40]},
        {"chords": DRESS_A_CHORDS, "melody": DRESS_A, "lead": [68, 73]},
        {"chords": DRESS_B_CHORDS, "melody": DRESS_B, "lead": [73, 8]},
    ],
}

SPA_A = ("F#5:2 A5:2 | D6:3 C#6:1 | B5:2 A5:1 F#5:1 | E5:4 | F#5:1 A5:1 D6:2 | C#6:2 A5:2 |"
         "B5:1.5 A5:0.5 G5:1 F#5:1 | E5:2 r:2")
SPA_B = ("D5:1 F#5:1 B5:2 | B5:1 A5:1 G5:2 | F#5:1 A5:1 D6:2 | C#6:3 r:1 | D6:2 C#6:1 B5:1 | G5:2 B5:2 |"
         "A5:1 G5:1 E5:2 | A5:4")
SPA_C = "B5:2 D6:2 | C#6:2 A5:2 | G5:2 F#5:1 E5:1 | E5:2 r:2"

SPA = {
    "name": "MusicSpa", "tempo": 75, "metre": 4, "style": "calm",
    "bass": 35, "chords": 46, "pad": 89, "drums": False,
    "sections": [
        {"chords": "Dmaj7 Bm7 Gmaj7 A Dmaj7 F#m7 Gmaj7 A", "melody": SPA_A, "lead": [75]},
        {"chords": "Bm G D A Bm G Em7 A", "melody": SPA_B, "lead": [75, 8]},
        {"chords": "Gmaj7 F#m7 Em7 A", "melody": SPA_C, "lead": [75]},
    ],
}

TUNES = [HOME, STORE, DRESS, SPA]

# The cues: short, each as long as the scenes count on (a source "plays" for that long), with a
# voice a child can tell from the others. Parts are (GM program or "drums", notes); notes are
# NAME:BEATS as above (a drum's NAME is its GM key number), played one after another.
CUES = [
    {"name": "Click", "length": 0.08, "tempo": 240, "level": 0.5,
     "parts": [(115, "E6:0.2")]},                                      # a wood block's tock
    {"name": "SettingsClick", "length": 0.12, "tempo": 240, "level": 0.5,
     "parts": [(8, "E6:0.24 A6:0.24")]},                                # celesta, two up
    {"name": "Drop", "length": 0.25, "tempo": 240, "level": 0.75,
     "parts": [(12, "G6:0.2 C6:0.6"), (45, "C5:0.8")]},                 # marimba plink into the bag
    {"name": "Reveal", "length": 0.5, "tempo": 240, "level": 0.6,
     "parts": [(46, "C5:0.125 E5:0.125 G5:0.125 C6:0.125 E6:0.125 G6:0.125 C7:1")]},  # harp run up
    # Soft and short: the item only goes back, nothing is wrong.
    {"name": "Miss", "length": 0.18, "tempo": 240, "level": 0.45,
     "parts": [(108, "G5:0.3 D5:0.4")]},                                # kalimba, two down
    {"name": "LevelFinished", "length": 1.2, "tempo": 150, "level": 0.8,
     "parts": [(56, "C5:0.33 E5:0.33 G5:0.34 C6:2"), (9, "C6:0.33 E6:0.33 G6:0.34 C7:2"),
               ("drums", "r:1 49:2")]},                                 # trumpet and bells, a cymbal
]
