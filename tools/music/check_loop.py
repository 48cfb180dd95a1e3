#!/usr/bin/env python3
"""Checks that each music clip of assets/sounds/ loops without a seam, as a player decodes it:
its file decoded (lame --decode), the period [loopStart, loopStart + loopLength) taken, and the
jump from its last sample back to its first compared with the jumps between neighbouring samples
inside it. Prints each tune's length, size and level.

    python3 tools/music/check_loop.py [ASSETS]
"""

import array
import glob
import json
import os
import subprocess
import sys
import tempfile
import wave


def decoded(mp3, tmp):
    out = os.path.join(tmp, os.path.basename(mp3) + ".wav")
    subprocess.run(["lame", "--quiet", "--decode", mp3, out], check=True)
    with wave.open(out, "rb") as f:
        rate, channels = f.getframerate(), f.getnchannels()
        pcm = array.array("h", f.readframes(f.getnframes()))
    if sys.byteorder != "little":
        pcm.byteswap()
    return rate, pcm[::channels]


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    status, seen = 0, 0
    with tempfile.TemporaryDirectory() as tmp:
        for path in sorted(glob.glob(os.path.join(assets, "sounds", "*.json"))):
            with open(path) as f:
                clip = json.load(f)
            if not clip.get("file", "").startswith("music/"):
                continue
            seen += 1
            name = os.path.basename(path)[:-5]
            rate, pcm = decoded(os.path.join(assets, clip["file"]), tmp)
            start, length = clip["loopStart"], clip["loopLength"]
            problems = []
            if rate != clip["rate"]:
                problems.append("decoded at %d Hz, the clip says %d" % (rate, clip["rate"]))
            if len(pcm) < start + length:
                problems.append("%d samples decoded, the loop needs %d" % (len(pcm), start + length))
            loop = pcm[start:start + length]
            if not problems:
                steps = sorted(abs(loop[i + 1] - loop[i]) for i in range(len(loop) - 1))
                typical = steps[int(len(steps) * 0.99)]
                # What follows the loop's end in the file must be its start again (and what comes
                # before its start, its end): then the period is whole wherever a decoder begins.
                k = min(2048, start, len(pcm) - start - length)
                after = sum((pcm[start + length + i] - pcm[start + i]) ** 2 for i in range(k))
                before = sum((pcm[start - k + i] - pcm[start + length - k + i]) ** 2 for i in range(k))
                level = sum(v * v for v in loop[:k]) + sum(v * v for v in loop[-k:]) + 1
                mismatch = ((after + before) / level) ** 0.5
                seam = abs(loop[0] - loop[-1])
                rms = (sum(v * v for v in loop) / len(loop)) ** 0.5 / 32768
                peak = max(abs(v) for v in loop) / 32768
                print("%s: %.2f s, %d bytes; peak %.2f, rms %.3f; the seam jumps %d, 99%% of steps are "
                      "at most %d; the wrap differs from the loop by %.3f of its level"
                      % (name, length / rate, os.path.getsize(os.path.join(assets, clip["file"])), peak, rms, seam,
                         typical, mismatch))
                if seam > typical:
                    problems.append("the loop's seam jumps %d, more than the steps inside it (%d)" % (seam, typical))
                if mismatch > 0.25:
                    problems.append("the samples around the loop's ends differ from its other end (%.3f)" % mismatch)
                if length / rate < 60:
                    problems.append("%.1f s long, less than a minute" % (length / rate))
                if rms < 0.02:
                    problems.append("nearly silent (rms %.3f)" % rms)
            for p in problems:
                print("%s: %s" % (name, p), file=sys.stderr)
                status = 1
    if seen == 0:
        print("no music clip under %s/sounds" % assets, file=sys.stderr)
        status = 1
    sys.exit(status)


if __name__ == "__main__":
    main()
