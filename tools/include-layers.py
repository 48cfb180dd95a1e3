#!/usr/bin/env python3
"""Checks that every include under src/ points down the layers.

Each folder of src/ is a layer; LAYERS names the layers each one builds on directly (what its
CMake target links), and a folder may include its own headers and those of every layer below
it, and the game folders none of the engine's implementation headers (INSIDE). Prints each
include that runs upward and the largest include knot (units, a header with
its source, that reach each other through includes), and exits 1 when an include runs upward.

    tools/include-layers.py [--quiet] [ROOT]
"""

import re
import sys
from pathlib import Path

LAYERS = {
    "platform/base": [],
    "platform/services": ["platform/base"],
    "platform/storage": ["platform/base"],
    "platform/scene": ["platform/services", "platform/storage"],
    "platform/data": ["platform/scene"],
    "platform/input": ["platform/scene"],
    "platform/render": ["platform/input"],
    "platform/engine": ["platform/data", "platform/render", "platform/storage"],
    "platform/tween": ["platform/engine"],
    "platform/adsdk": ["platform/engine"],
    "platform/headless": ["platform/engine"],
    "platform/run": ["platform/headless", "platform/adsdk"],
    "platform/sdl": ["platform/run"],
    "platform/web": ["platform/run"],
    "framework": ["platform/engine"],
    "analytics": ["framework"],
    "ui": ["framework"],
    "support": ["platform/engine", "platform/tween"],
    "ads": ["framework", "support", "platform/adsdk"],
    "notifications": ["framework", "ui", "support", "analytics"],
    "loading": ["framework", "ads", "analytics", "support"],
    "scenes": ["support", "loading", "ads", "ui", "notifications"],
    "bootstrap": ["ads", "analytics", "loading", "notifications"],
}

# The engine's implementation headers: included inside src/platform only; the game includes the
# face each layer offers (platform/data/registration.h, platform/storage/user_data.h, ...).
INSIDE = {"platform/data/reflect_impl.h", "platform/storage/sqlite_preferences.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def below(layer, memo={}):
    """Every layer `layer` may include, itself among them."""
    if layer not in memo:
        out = {layer}
        for d in LAYERS.get(layer, []):
            out |= below(d)
        memo[layer] = out
    return memo[layer]


def layer_of(path):
    """The layer of a path relative to src/: the longest LAYERS key it lies under."""
    best = None
    for name in LAYERS:
        if path.startswith(name + "/") and (best is None or len(name) > len(best)):
            best = name
    return best


def knots(edges):
    """Strongly connected components of a graph {node: set(node)} (Tarjan, iterative)."""
    index, low, on, stack, out, counter = {}, {}, set(), [], [], [0]
    for root in edges:
        if root in index:
            continue
        work = [(root, iter(edges[root]))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on.add(root)
        while work:
            node, it = work[-1]
            nxt = next(it, None)
            if nxt is not None:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on.add(nxt)
                    work.append((nxt, iter(edges.get(nxt, ()))))
                elif nxt in on:
                    low[node] = min(low[node], index[nxt])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = set()
                while True:
                    n = stack.pop()
                    on.discard(n)
                    comp.add(n)
                    if n == node:
                        break
                out.append(comp)
    return out


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if not a.startswith("--")]
    src = Path(args[0] if args else Path(__file__).resolve().parent.parent) / "src"
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    upward, unknown, inside, edges = [], [], [], {}
    for path in files:
        rel = path.relative_to(src).as_posix()
        unit = rel.rsplit(".", 1)[0]
        edges.setdefault(unit, set())
        here = layer_of(rel)
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if not (src / target).exists():
                continue
            edges[unit].add(target.rsplit(".", 1)[0])
            there = layer_of(target)
            if here is None or there is None:
                unknown.append((rel, target))
            elif there not in below(here):
                upward.append((rel, target, here, there))
            if target in INSIDE and not here.startswith("platform/"):
                inside.append((rel, target))
    for unit in list(edges):
        for t in edges[unit]:
            edges.setdefault(t, set())
    big = max(knots(edges), key=len)
    if not quiet:
        for rel, target, here, there in upward:
            print(f"upward: {rel} includes {target} ({here} -> {there})")
        for rel, target in unknown:
            print(f"no layer: {rel} includes {target}")
        for rel, target in inside:
            print(f"inside: {rel} includes the engine's implementation header {target}")
    platform = sum(1 for u in upward if u[2].startswith("platform/"))
    print(f"{len(upward)} upward includes ({platform} in src/platform), "
          f"{len(inside)} of implementation headers from the game; "
          f"largest include knot: {len(big) if len(big) > 1 else 0} units")
    if len(big) > 1 and not quiet:
        print("  knot: " + " ".join(sorted(big)))
    return 1 if upward or unknown or inside else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
