#!/usr/bin/env bash
# Peak memory of the headless program playing a scene of 1,000 objects (100 of them with a
# behaviour running a ping-pong tween) for 600 frames. Prints the peak resident set size and
# fails when it is over the budget (32 MiB unless FS_MEMORY_BUDGET_KIB says otherwise).
#
#   bench/memory_headless.sh [path/to/fashion-street-headless]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/app/fashion-street-headless}
budget_kib=${FS_MEMORY_BUDGET_KIB:-32768}
[[ -x $program ]] || { echo "no program at $program (build the target fashion-street-headless first)" >&2; exit 2; }

assets=$(mktemp -d)
trap 'rm -rf "$assets"' EXIT
mkdir -p "$assets/scenes"

# Main Camera + Canvas + 998 pictures and labels in 10 rows; every tenth picture walks.
awk 'BEGIN {
    split("emoji:👗 emoji:👜 emoji:👠 emoji:💄 shape:star shape:heart shape:circle", sprites, " ")
    printf "{\"name\": \"Crowd\", \"objects\": [\n"
    printf "{\"name\": \"Main Camera\", \"position\": [0, 0, -10], \"components\": [{\"type\": \"Camera\"}]},\n"
    printf "{\"name\": \"Canvas\", \"scale\": 0.01, \"children\": [\n"
    for (i = 0; i < 998; i++) {
        x = -850 + (i % 100) * 17; y = -450 + int(i / 100) * 90
        c = "{\"type\": \"RectTransform\", \"sizeDelta\": [60, 60]}"
        if (i % 7 == 6) c = c ", {\"type\": \"Text\", \"text\": \"Item " i "\", \"fontSize\": 20}"
        else c = c ", {\"type\": \"Image\", \"sprite\": \"" sprites[i % 7 + 1] "\"}"
        if (i % 10 == 0)
            c = c sprintf(", {\"type\": \"DemoMover\", \"to\": [%g, %g, 0], \"seconds\": 1.5, \"pingPong\": true}", x / 100 + 2, y / 100)
        printf "{\"name\": \"Item%d\", \"position\": [%d, %d], \"components\": [%s]}%s\n", i, x, y, c, (i < 997 ? "," : "")
    }
    printf "]}]}\n"
}' >"$assets/scenes/Crowd.json"

report=$(mktemp)
/usr/bin/time -v "$program" --headless --assets "$assets" --scene Crowd --frames 600 --prefs :memory: \
    >/dev/null 2>"$report" || { cat "$report" >&2; exit 1; }
peak_kib=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$report")
rm -f "$report"
awk -v k="$peak_kib" -v b="$budget_kib" 'BEGIN {
    printf "headless, 1000 objects, 100 behaviours, 100 tweens, 600 frames: peak RSS %d KiB (%.1f MiB), budget %d KiB\n", k, k / 1024, b }'
(( peak_kib <= budget_kib ))
