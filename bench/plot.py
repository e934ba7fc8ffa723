"""Plots how the benchmark costs grow with the number of circles, from Google Benchmark's JSON."""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ergebnisse = json.load(open(sys.argv[1]))["benchmarks"]
reihen = {}
for b in ergebnisse:
    if b.get("aggregate_name") != "median":
        continue
    name, _, n = b["run_name"].partition("/")
    n = n.partition("/")[0]
    # The receiver alone is too quick to show; the lock's waits are of rectangles, not circles.
    if not n.isdigit() or name == "BM_EmpfaengerGriffUndLoslassen" or "Warten" in name:
        continue
    zeit_ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    reihen.setdefault(name, []).append((int(n), zeit_ms))

namen = {
    "BM_Neuzeichnen": "full redraw (ours)",
    "BM_BlankeSchleife": "full redraw (bare loop)",
    "BM_QPainter": "full redraw (QPainter)",
    "BM_KreiseAufbauen": "setting up n circles",
    "BM_ZiehschrittGanz": "drag step end to end",
    "BM_ZiehschrittOhneBild": "drag step without the image",
    "BM_GriffUndLoslassen": "grab and release through the handlers",
    "BM_ErsterGriff": "the first grab after the set-up",
}
fig, ax = plt.subplots(figsize=(9, 4.5))
for name, punkte in sorted(reihen.items()):
    punkte.sort()
    ax.plot([n for n, _ in punkte], [t for _, t in punkte], marker="o", label=namen.get(name, name))
ax.axhline(1000 / 60, color="grey", linestyle="--", linewidth=0.8)
ax.text(110, 1000 / 60 * 1.1, "one frame at 60 Hz", color="grey", fontsize=8)
ax.axhline(4, color="grey", linestyle=":", linewidth=0.8)
ax.text(110, 4 * 1.1, "4 ms, the limit for every action of the pointer", color="grey",
        fontsize=8)
ax.set_xscale("log")
ax.set_yscale("log")
ax.set_xlabel("circles of radius 20")
ax.set_ylabel("time (ms, median of 5)")
ax.set_title("Wirktafel: cost against the number of circles")
ax.grid(True, which="both", linewidth=0.3)
ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1))
fig.tight_layout()
fig.savefig(sys.argv[2], dpi=110)
