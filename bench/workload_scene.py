#!/usr/bin/env python3
"""Writes bench/assets/scenes/Workload.json, the scene of the frame workload: 1,000 objects
(a root and 999 children), 100 of them moving 0.1 units a frame between x = -10 and 10 and
100 running a 2 s linear move to x + 5 that starts again when it ends. bench/workload_bench.cpp
builds the same scene in code.

    bench/workload_scene.py        # then: fashion-street --headless --assets bench/assets --scene Workload

With --objects N and --out DIR it writes DIR/scenes/NAME.json (--name, default WorkloadN), the
same scene grown to N objects, a tenth of them moving and a tenth tweened as before; a scene of
more than 200,000 objects or 16 MiB needs the program's --max-scene-objects and --max-scene-bytes.
"""
import argparse
import json
import pathlib

ap = argparse.ArgumentParser()
ap.add_argument("--objects", type=int, default=1000)
ap.add_argument("--out", help="assets folder to write into (default bench/assets)")
ap.add_argument("--name", help="scene name (default Workload, or WorkloadN for another size)")
args = ap.parse_args()
OBJECTS = args.objects
NAME = args.name or ("Workload" if OBJECTS == 1000 else f"Workload{OBJECTS}")


def position(i):
    return [(i % 40) * 0.5 - 10, (i // 40) * 0.5 - 6]


def child(i):
    o = {"name": f"Item{i}", "position": position(i)}
    if i % 10 == 1:
        o["components"] = [{"type": "Mover", "speed": 0.1, "min": -10, "max": 10}]
    elif i % 10 == 6:
        o["components"] = [{"type": "Tweener", "kind": "Move", "to": [5, 0, 0], "relative": True,
                            "duration": 2, "loop": "Loop"}]
    return o


scene = {
    "name": NAME,
    "comment": "written by bench/workload_scene.py",
    "objects": [{"name": "Crowd", "children": [child(i) for i in range(1, OBJECTS)]}],
}
out = pathlib.Path(args.out or pathlib.Path(__file__).resolve().parent / "assets") / "scenes" / f"{NAME}.json"
out.parent.mkdir(parents=True, exist_ok=True)
out.write_text(json.dumps(scene, indent=None, separators=(",", ":")).replace('},{"name"', '},\n{"name"') + "\n")
