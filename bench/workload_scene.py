#!/usr/bin/env python3
"""Writes bench/assets/scenes/Workload.json, the scene of the frame workload: 1,000 objects
(a root and 999 children), 100 of them moving 0.1 units a frame between x = -10 and 10 and
100 running a 2 s linear move to x + 5 that starts again when it ends. bench/workload_bench.cpp
builds the same scene in code.

    bench/workload_scene.py        # then: fashion-street --headless --assets bench/assets --scene Workload
"""
import json
import pathlib

OBJECTS = 1000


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
    "name": "Workload",
    "comment": "written by bench/workload_scene.py",
    "objects": [{"name": "Crowd", "children": [child(i) for i in range(1, OBJECTS)]}],
}
out = pathlib.Path(__file__).resolve().parent / "assets" / "scenes" / "Workload.json"
out.write_text(json.dumps(scene, indent=None, separators=(",", ":")).replace('},{"name"', '},\n{"name"') + "\n")
