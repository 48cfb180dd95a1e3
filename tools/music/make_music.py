#!/usr/bin/env python3
"""Writes the game's music from the note tables of tunes.py: a MIDI file per tune, rendered with
fluidsynth and the General MIDI soundfont of fluid-soundfont-gm, made into a seamless loop and
encoded as mono MP3 (lame), the one compressed format SDL2_mixer and every browser's WebAudio
decode. Writes assets/music/NAME.mp3 and the clip assets/sounds/NAME.json that names it.

    python3 tools/music/make_music.py [ROOT]        (ROOT: the tree to write into, default ours)

The loop is cut sample-exact: the tune is rendered with a tail, the tail (the last notes' release
and the reverb) is added onto the start, and the file holds the loop with a little of its end
before it and of its start after it. A decoder that keeps or drops the encoder's delay then
still finds a whole period at the clip's loopStart, and the jump from the last sample back to the
first is one like any other.
"""

import array
import json
import os
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tunes import CUES, TUNES  # noqa: E402

RATE = 22050          # Hz: plenty for a tablet's speaker, and half the desktop mixer's rate
BITRATE = 32          # kbit/s, mono
TAIL = 3.0            # seconds rendered past the end, folded onto the start
WRAP = 4096           # samples of the loop's end before it and of its start after it in the file
TICKS = 480           # per beat
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
             "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7)}


def pitch(name):
    """MIDI note of C4-style names (C4 = 60)."""
    n = NAMES[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        n += 1 if name[i] == "#" else -1
        i += 1
    return n + 12 * (int(name[i:]) + 1)


def chord(name):
    """Root pitch class and the intervals of a chord name."""
    root = NAMES[name[0]]
    i = 1
    if i < len(name) and name[i] in "#b":
        root += 1 if name[i] == "#" else -1
        i += 1
    if name[i:] not in QUALITIES:
        raise ValueError("unknown chord '%s'" % name)
    return root % 12, QUALITIES[name[i:]]


def melody(text, metre, where):
    """(beat, beats, pitch or None) of each note, from the section's start."""
    out, beat = [], 0.0
    for b, bar in enumerate(text.split("|")):
        start = beat
        for token in bar.split():
            note, length = token.split(":")
            length = float(length)
            key = None if note == "r" else int(note) if note.isdigit() else pitch(note)
            out.append((beat, length, key))
            beat += length
        if metre and abs(beat - start - metre) > 1e-9:
            raise ValueError("%s, bar %d: %g beats, not %d" % (where, b + 1, beat - start, metre))
    return out, beat


class Track:
    def __init__(self, channel, program, volume=100, pan=64):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if channel != 9:
            self.at(0, [0xC0 | channel, program])
        self.at(0, [0xB0 | channel, 7, volume])
        self.at(0, [0xB0 | channel, 10, pan])
        self.at(0, [0xB0 | channel, 91, 40])  # reverb send

    def at(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, beat, beats, key, velocity):
        on = beat * TICKS
        off = on + max(1, beats * TICKS - 12)
        self.at(on, [0x90 | self.channel, key, velocity], 2)
        self.at(off, [0x80 | self.channel, key, 0], 0)

    def program(self, beat, program):
        self.at(beat * TICKS, [0xC0 | self.channel, program], 1)

    def chunk(self, end_tick):
        out, last = bytearray(), 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += varlen(tick - last) + data
            last = tick
        out += varlen(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def accompany(tune, tracks, beat, chords, metre, first_section):
    """Bass, chords, pad and drums of one section, from its chord per bar."""
    bass, comp, pad, drums = tracks["bass"], tracks["chords"], tracks.get("pad"), tracks.get("drums")
    style = tune["style"]
    for bar, name in enumerate(chords.split()):
        root, intervals = chord(name)
        at = beat + bar * metre
        low = 36 + root if root >= 4 else 48 + root  # E2 .. D#3
        tones = [60 + ((root + i) % 12) for i in intervals]
        tones = sorted(t - 12 if t > 67 else t for t in tones)
        fifth = low + 7
        if style == "pop":
            bass.note(at, 1.5, low, 96)
            bass.note(at + 1.5, 0.5, low, 80)
            bass.note(at + 2, 1.5, fifth, 90)
            bass.note(at + 3.5, 0.5, low + 12, 78)
            for k in range(8):
                if k % 2:
                    for t in tones:
                        comp.note(at + k * 0.5, 0.4, t, 62)
            if drums:
                for k in range(8):
                    drums.note(at + k * 0.5, 0.25, 42, 70 if k % 2 == 0 else 50)  # closed hat
                drums.note(at, 0.5, 36, 100)
                drums.note(at + 2, 0.5, 36, 92)
                drums.note(at + 2.5, 0.5, 36, 70)
                drums.note(at + 1, 0.5, 37 if not tune.get("claps") else 39, 80)
                drums.note(at + 3, 0.5, 37 if not tune.get("claps") else 39, 84)
                if tune.get("claps"):
                    for k in range(4):
                        drums.note(at + k + 0.5, 0.25, 54, 48)  # tambourine
                if bar == 0:
                    drums.note(at, 2, 49 if first_section else 57, 70 if first_section else 56)
        elif style == "waltz":
            bass.note(at, 1, low, 92)
            for t in tones:
                comp.note(at + 1, 0.9, t + 12, 58)
                comp.note(at + 2, 0.9, t + 12, 52)
            for t in tones:
                pad.note(at, metre, t, 40)
        else:  # calm: held pad and bass, the harp rising in eighths
            bass.note(at, metre, low, 70)
            for t in tones:
                pad.note(at, metre, t, 52)
            up = [low + 12] + [t for t in tones] + [tones[0] + 12, tones[1] + 12]
            for k in range(metre * 2):
                comp.note(at + k * 0.5, 1.5, up[k % len(up)], 50 if k % 4 else 62)


def compose(tune):
    """The tune as a MIDI file (bytes) and its length in beats."""
    metre = tune["metre"]
    tracks = {"lead": Track(0, tune["sections"][0]["lead"][0], 110),
              "lead2": Track(1, 0, 80, 80),
              "bass": Track(2, tune["bass"], 100),
              "chords": Track(3, tune["chords"], 80, 44)}
    if tune.get("pad") is not None:
        tracks["pad"] = Track(4, tune["pad"], 70, 84)
    if tune.get("drums"):
        tracks["drums"] = Track(9, 0, 90)
    beat = 0.0
    for s, section in enumerate(tune["sections"]):
        notes, length = melody(section["melody"], metre, "%s section %d" % (tune["name"], s + 1))
        bars = len(section["chords"].split())
        if abs(length - bars * metre) > 1e-9:
            raise ValueError("%s section %d: %d chords for %g bars" % (tune["name"], s + 1, bars, length / metre))
        leads = section["lead"]
        tracks["lead"].program(beat, leads[0])
        if len(leads) > 1:
            tracks["lead2"].program(beat, leads[1])
        for at, beats, key in notes:
            if key is None:
                continue
            tracks["lead"].note(beat + at, beats, key, 100)
            if len(leads) > 1:
                # The second voice an octave up when it is a bell, else in unison.
                up = 12 if leads[1] in (8, 9, 10, 11, 13, 14) else 0
                tracks["lead2"].note(beat + at, beats, key + up, 72)
        accompany(tune, tracks, beat, section["chords"], metre, s == 0)
        beat += length
    tempo = int(round(60_000_000 / tune["tempo"]))
    # The tail: one quiet event past the end keeps the renderer going while the notes ring out.
    end = int(round((beat + TAIL * tune["tempo"] / 60) * TICKS))
    tracks["bass"].at(end - 1, [0xB0 | 2, 1, 0])
    meta = Track(15, 0)
    meta.events = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                   (0, 0, b"\xff\x58\x04" + bytes([metre, 2, 24, 8]))]
    chunks = [meta.chunk(end)] + [t.chunk(end) for t in tracks.values()]
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS)
    return head + b"".join(chunks), beat


def compose_cue(cue):
    """A cue as a MIDI file (bytes): its parts at once, each on a channel of its own."""
    tracks = []
    for n, (program, notes) in enumerate(cue["parts"]):
        drums = program == "drums"
        t = Track(9 if drums else n, 0 if drums else program, 110)
        for at, beats, key in melody(notes, 0, cue["name"])[0]:
            if key is not None:
                t.note(at, beats, key, 110)
        tracks.append(t)
    end = int(round((cue["length"] + 1.0) * cue["tempo"] / 60 * TICKS))
    tracks[0].at(end - 1, [0xB0 | tracks[0].channel, 1, 0])
    meta = Track(15, 0)
    meta.events = [(0, 0, b"\xff\x51\x03" + int(round(60_000_000 / cue["tempo"])).to_bytes(3, "big"))]
    chunks = [meta.chunk(end)] + [t.chunk(end) for t in tracks]
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS) + b"".join(chunks)


def cue_of(stereo, length, level):
    """The cue's first `length` samples in mono, faded out over its last fifth, peaking at `level`."""
    mono = [(stereo[2 * i] + stereo[2 * i + 1]) * 0.5 for i in range(min(length, len(stereo) // 2))]
    mono += [0.0] * (length - len(mono))
    fade = max(1, length // 5)
    for i in range(fade):
        mono[length - fade + i] *= 1 - (i + 1) / fade
    peak = max(1e-6, max(abs(v) for v in mono))
    return array.array("h", (int(round(v * level * 32767 / peak)) for v in mono))


def render(midi_path, raw_path):
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", "0.5", "-O", "float", "-E", "little",
                    "-T", "raw", "-F", raw_path, SOUNDFONT, midi_path], check=True,
                   stdout=subprocess.DEVNULL)
    pcm = array.array("f")
    with open(raw_path, "rb") as f:
        pcm.frombytes(f.read())
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm


def loop_of(stereo, length):
    """Mono loop of `length` samples, the render's tail folded onto its start, at a steady level."""
    n = len(stereo) // 2
    mono = [(stereo[2 * i] + stereo[2 * i + 1]) * 0.5 for i in range(n)]
    mono += [0.0] * max(0, length - n)
    loop = mono[:length]
    for i, v in enumerate(mono[length:]):
        loop[i % length] += v
    # Some of the soundfont's pads carry a DC offset: headroom lost, and a click where a tune stops.
    mean = sum(loop) / length
    loop = [v - mean for v in loop]
    peak = max(1e-6, max(abs(v) for v in loop))
    rms = (sum(v * v for v in loop) / length) ** 0.5
    gain = min(0.89 * 32767 / peak, 0.16 * 32767 / max(rms, 1e-6))
    return array.array("h", (int(round(v * gain)) for v in loop))


def encode(pcm, mp3_path, tmp):
    wav = os.path.join(tmp, "loop.wav")
    with wave.open(wav, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        data = array.array("h", pcm)
        if sys.byteorder != "little":
            data.byteswap()
        f.writeframes(data.tobytes())
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(BITRATE), "--cbr", "-q", "2", "--noreplaygain",
                    wav, mp3_path], check=True)


def write_clip(root, name, rel, length):
    clip = {"file": rel, "rate": RATE, "loopStart": WRAP, "loopLength": length, "length": round(length / RATE, 4)}
    with open(os.path.join(root, "assets", "sounds", name + ".json"), "w") as f:
        json.dump(clip, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    os.makedirs(os.path.join(root, "assets", "music"), exist_ok=True)
    os.makedirs(os.path.join(root, "assets", "cues"), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for cue in CUES:
            name = cue["name"]
            midi_path = os.path.join(tmp, name + ".mid")
            with open(midi_path, "wb") as f:
                f.write(compose_cue(cue))
            length = int(round(cue["length"] * RATE))
            pcm = cue_of(render(midi_path, os.path.join(tmp, name + ".raw")), length, cue["level"])
            # Silence around it, as around a loop: the cue starts at once whatever the decoder's delay.
            quiet = array.array("h", [0] * WRAP)
            rel = "cues/%s.mp3" % name
            encode(quiet + pcm + quiet, os.path.join(root, "assets", rel), tmp)
            write_clip(root, name, rel, length)
        for tune in TUNES:
            name = tune["name"]
            midi, beats = compose(tune)
            midi_path = os.path.join(tmp, name + ".mid")
            with open(midi_path, "wb") as f:
                f.write(midi)
            seconds = beats * 60 / tune["tempo"]
            length = int(round(seconds * RATE))
            loop = loop_of(render(midi_path, os.path.join(tmp, name + ".raw")), length)
            wrapped = loop[length - WRAP:] + loop + loop[:WRAP]
            rel = "music/%s.mp3" % name
            encode(wrapped, os.path.join(root, "assets", rel), tmp)
            write_clip(root, name, rel, length)
            print("%s: %.2f s, %d bytes" % (name, length / RATE, os.path.getsize(os.path.join(root, "assets", rel))))


if __name__ == "__main__":
    main()
