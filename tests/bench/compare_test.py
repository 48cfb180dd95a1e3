#!/usr/bin/env python3
"""bench/compare.py reads the recorded figures the way the results tables write them: a row with
its benchmark's name bare or in backticks, a row naming a counter compared with that counter."""
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
sys.path.insert(0, str(ROOT / "bench"))
import compare  # noqa: E402  (found through the path above)

TABLE = """# figures

| what | figure | before |
|---|---|---|
| a frame (`BM_Frame`) | 1.50 µs | 2 µs |
| BM_AdEvent (166 events a frame) | 32.9 µs a frame | |
| `BM_AsyncLoad`, slowest frame with the load minus without (`extra_ms`) | +0.16 to +0.18 ms | |
| share of one core (`BM_IdleInAWindow`, `core_percent`) | 1.36 % (median) | about 90 % |
| time per frame (`BM_IdleInAWindow`, `frame_ms`) | 16.68 ms | |
| a hint at 1280x720 (`BM_Hint/w:1280/h:720`, `core_percent`) | 15.5 % | 83 % |
| peak of bench/memory_headless.sh | 7.8 MiB | |
| the same, no name | 3 ms | |
"""


def aggregate(name, real_time, unit, **counters):
    return dict(run_name=name, aggregate_name="median", real_time=real_time, time_unit=unit, **counters)


class RecordedFigures(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        (pathlib.Path(self.dir.name) / "x.md").write_text(TABLE)
        self.rows = {compare.key(n, c): (v, u) for _, n, c, v, u in compare.recorded_figures(self.dir.name)}

    def tearDown(self):
        self.dir.cleanup()

    def test_rows(self):
        cases = [  # key, value, unit
            ("BM_Frame", 1.5e-6, "µs"),
            ("BM_AdEvent", 32.9e-6, "µs"),
            ("BM_AsyncLoad:extra_ms", 0.18e-3, "ms"),  # a range: the end that has the unit
            ("BM_IdleInAWindow:core_percent", 0.0136, "%"),
            ("BM_IdleInAWindow:frame_ms", 16.68e-3, "ms"),
            ("BM_Hint/w:1280/h:720:core_percent", 0.155, "%"),
            ("memory_headless.sh", 7.8 * 1024**2, "MiB"),
        ]
        for k, value, unit in cases:
            with self.subTest(k):
                self.assertIn(k, self.rows)
                self.assertAlmostEqual(self.rows[k][0], value, delta=value * 1e-9)
                self.assertEqual(self.rows[k][1], unit)
        self.assertEqual(len(self.rows), len(cases))
        self.assertNotIn("BM_AsyncLoad", self.rows)  # its iteration time is not the figure

    def test_counters_taken_from_the_report(self):
        report = {"benchmarks": [
            aggregate("BM_AsyncLoad/iterations:20", 900.0, "ms", extra_ms=0.25),
            aggregate("BM_IdleInAWindow/iterations:1/repeats:3/manual_time", 1.0, "s", core_percent=2.0, frame_ms=16.7),
            aggregate("BM_AdEvent", 30.0, "us"),
        ]}
        got = compare.medians_of(report, ["BM_AsyncLoad", "BM_IdleInAWindow", "BM_AdEvent"],
                                 {"BM_AsyncLoad": {"extra_ms"}, "BM_IdleInAWindow": {"core_percent", "frame_ms"}})
        self.assertAlmostEqual(got["BM_AsyncLoad:extra_ms"], 0.25e-3)
        self.assertAlmostEqual(got["BM_IdleInAWindow:core_percent"], 0.02)
        self.assertAlmostEqual(got["BM_IdleInAWindow:frame_ms"], 16.7e-3)
        self.assertAlmostEqual(got["BM_AdEvent"], 30e-6)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
