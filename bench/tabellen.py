"""Writes the tables of docs/performance.md from one run of script/bench.

Reads ergebnisse.json (Google Benchmark, five repetitions), aufbau.txt (the set-up probe),
speicher.txt (peak memory) and maschine.txt from the directory given. Every time is the median
of its repetitions, with the lowest and highest beside it as the spread.
"""
import json
import statistics
import sys
from pathlib import Path

ordner = Path(sys.argv[1])
laeufe = {}
# The window's thread waiting for the lock while the program task redraws everything: the
# longest wait of one redraw, in ms (the counter of SperreBench.cpp, in µs).
wartezeiten = {}
for b in json.load(open(ordner / "ergebnisse.json"))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    faktor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    # A benchmark with a minimum time of its own has it in its name: dropped, so that names are
    # what the benchmark's arguments give.
    name = b["run_name"].split("/min_time:")[0]
    b["run_name"] = name
    laeufe.setdefault(name, []).append(b["real_time"] * faktor)
    if "longest_wait_us" in b:
        wartezeiten.setdefault(b["run_name"], []).append(b["longest_wait_us"] / 1000)


def ms(name):
    """Median, lowest and highest time in ms of a benchmark's repetitions."""
    werte = laeufe[name]
    return statistics.median(werte), min(werte), max(werte)


def zeit(wert):
    if wert >= 100:
        return f"{wert:.0f} ms"
    if wert >= 1:
        return f"{wert:.3g} ms"
    return f"{wert * 1000:.3g} µs"


def mit_spanne(name):
    mitte, tief, hoch = ms(name)
    return f"{zeit(mitte)} ({zeit(tief)} to {zeit(hoch)})"


def zahl(n):
    return f"{n:,}"


print("Machine and load:\n")
print("```")
print((ordner / "maschine.txt").read_text().rstrip())
print("```\n")

# The image against its floor, hot (the same bytes again) and cold (bytes that have left every
# cache), at the zooms of the old table and, in one line, over every zoom measured (every step of
# the zoom field from 0.1 to 29.9 for the window's size, a dense set of them for the full
# screen). Each table is one block, its size in its first heading cell: a line of its own above
# it would be a block apart from it, which whoever copies the tables into docs/performance.md
# block by block would take for the table.
with open(ordner / "ergebnisse.json") as datei:
    kontext = json.load(datei).get("context", {})
caches = [f"{k}: {v}" for k, v in kontext.items() if k.endswith(" cache")]
if caches:
    print("Caches of the machine: " + "; ".join(caches) + ".\n")
for groesse, text in ((0, "400 by 500"), (1, "1920 by 1080")):
    print(f"| image {text}, zoom | ours | memset hot | memset cold | memcpy"
          " | eight pixels from a table | ours / memset hot | ours / memset cold"
          " | ours / memcpy | ours / eight pixels |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    memset = ms(f"BM_Memset/groesse:{groesse}")[0]
    kalt = ms(f"BM_MemsetKalt/groesse:{groesse}")[0] if f"BM_MemsetKalt/groesse:{groesse}" in laeufe else float("nan")
    memcpy = ms(f"BM_Memcpy/groesse:{groesse}")[0]
    acht = ms(f"BM_Achterschreiben/groesse:{groesse}")[0]
    zooms = sorted(int(n.rsplit(":", 1)[1]) for n in laeufe
                   if n.startswith(f"BM_Bildmalen/groesse:{groesse}/zoom10:"))
    for zoom10 in (1, 5, 10, 11, 15, 20, 30, 37, 100, 299):
        name = f"BM_Bildmalen/groesse:{groesse}/zoom10:{zoom10}"
        if name not in laeufe:
            continue
        unser = ms(name)[0]
        print(f"| {zoom10 / 10:g} | {mit_spanne(name)} | {mit_spanne(f'BM_Memset/groesse:{groesse}')}"
              f" | {zeit(kalt)} | {zeit(memcpy)} | {zeit(acht)} | {unser / memset:.2f}"
              f" | {unser / kalt:.2f} | {unser / memcpy:.1f} | {unser / acht:.1f} |")
    if zooms:
        verhaeltnis = {z: ms(f"BM_Bildmalen/groesse:{groesse}/zoom10:{z}")[0] / memset for z in zooms}
        schlimmster = max(verhaeltnis, key=verhaeltnis.get)
        print(f"| all {len(zooms)} zooms from {zooms[0] / 10:g} to {zooms[-1] / 10:g}"
              f" | median {statistics.median(verhaeltnis.values()):.2f} × memset hot,"
              f" highest {verhaeltnis[schlimmster]:.2f} at {schlimmster / 10:g}"
              f" | | | | | | | | |")
    print()
if "BM_BildmalenTeil" in laeufe:
    print(f"Image of a 72 by 72 part at zoom 1: {mit_spanne('BM_BildmalenTeil')}.\n")

# The full redraw.
print("| circles | ours | QPainter | bare loop | ours / QPainter | ours / bare loop |")
print("|---:|---:|---:|---:|---:|---:|")
for n in (100, 1000, 10000):
    unser, maler, schleife = (ms(f"{b}/{n}")[0] for b in ("BM_Neuzeichnen", "BM_QPainter",
                                                           "BM_BlankeSchleife"))
    print(f"| {zahl(n)} | {mit_spanne(f'BM_Neuzeichnen/{n}')} | {zeit(maler)} | {zeit(schleife)}"
          f" | {unser / maler:.2f} | {unser / schleife:.1f} |")
print()

# Set-up: through the board, and in the real program.
probe, ohne = {}, {}
for zeile in (ordner / "aufbau.txt").read_text().split("\n"):
    teile = zeile.split()
    if len(teile) == 4:
        probe.setdefault(int(teile[0]), []).append([float(t) for t in teile[1:]])
    elif len(teile) == 5 and teile[4] == "ohne":
        ohne.setdefault(int(teile[0]), []).append(float(teile[1]))
print("| circles | through the board | per circle | the program's set-up, no window |"
      " real program, count to last picture | its program task | paints meanwhile |")
print("|---:|---:|---:|---:|---:|---:|---:|")
for n in (1000, 10000, 20000, 100000, 1000000):
    name = f"BM_KreiseAufbauen/{n}"
    brett = f"{mit_spanne(name)}" if name in laeufe else ""
    pro = f"{ms(name)[0] / n * 1000:.2f} µs" if name in laeufe else ""
    echt = aufgabe = malen = allein = ""
    if n in ohne:
        allein = f"{zeit(statistics.median(ohne[n]))} ({zeit(min(ohne[n]))} to {zeit(max(ohne[n]))})"
    if n in probe:
        gesamt = [p[0] for p in probe[n]]
        echt = f"{zeit(statistics.median(gesamt))} ({zeit(min(gesamt))} to {zeit(max(gesamt))})"
        aufgabe = zeit(statistics.median(p[1] for p in probe[n]))
        malen = f"{statistics.median(p[2] for p in probe[n]):.0f}"
    print(f"| {zahl(n)} | {brett} | {pro} | {allein} | {echt} | {aufgabe} | {malen} |")
print()

# The drag step, end to end and without the image.
print("| circles | drag step end to end | without the image |")
print("|---:|---:|---:|")
for n in (1000, 10000, 100000, 1000000):
    print(f"| {zahl(n)} | {mit_spanne(f'BM_ZiehschrittGanz/{n}')}"
          f" | {mit_spanne(f'BM_ZiehschrittOhneBild/{n}')} |")
print()

# The grab and the release.
print("| circles | receiver's press and release | grab and release through the handlers,"
      " two images | the first grab after the set-up, with its release |")
print("|---:|---:|---:|---:|")
for n in (1000, 10000, 100000, 1000000):
    print(f"| {zahl(n)} | {mit_spanne(f'BM_EmpfaengerGriffUndLoslassen/{n}')}"
          f" | {mit_spanne(f'BM_GriffUndLoslassen/{n}/iterations:20')}"
          f" | {mit_spanne(f'BM_ErsterGriff/{n}/iterations:3')} |")
print()

# Every pointer action against the count (bench/ZeigerBench.cpp).
zeiger = (("BM_GriffBehalten", "", "a grab of a circle the program keeps"),
          ("BM_GriffSchrittLoslassen", "", "press, first step (the grab), release"),
          ("BM_GriffNachProgrammzug", "/iterations:20", "the first grab after the program moved a circle"),
          ("BM_TasteZugUndNeuzeichnen", "/iterations:20", "a key's move of a kept circle and its redraw"),
          ("BM_TippenLeer", "", "a tap on an empty place"),
          ("BM_TippenNebenDenKreisen", "", "a tap beside the circles, in crowded cells"),
          ("BM_ZiehenNebenDenKreisen", "", "a press-drag step beside the circles"))
print("| action | " + " | ".join(zahl(n) for n in (1000, 10000, 100000, 1000000)) + " |")
print("|---|---:|---:|---:|---:|")
for name, zusatz, wie in zeiger:
    print(f"| {wie} | " + " | ".join(mit_spanne(f"{name}/{n}{zusatz}")
                                     for n in (1000, 10000, 100000, 1000000)) + " |")
print()

# The longest waits for the lock: median over the repetitions, with the spread.
def warten(name):
    werte = wartezeiten[name]
    return (f"{zeit(statistics.median(werte))} ({zeit(min(werte))} to {zeit(max(werte))})")


print("| rectangles | full redraw | longest wait for the lock, redraw letting it go"
      " | the same, lock held throughout |")
print("|---:|---:|---:|---:|")
for n in (100000, 1000000):
    print(f"| {zahl(n)} | {mit_spanne(f'BM_WartenWaehrendNeuzeichnen/{n}/real_time')}"
          f" | {warten(f'BM_WartenWaehrendNeuzeichnen/{n}/real_time')}"
          f" | {warten(f'BM_WartenWaehrendNeuzeichnenUnterSperre/{n}/real_time')} |")
print()

# Memory.
print("| program | peak resident size |")
print("|---|---:|")
for zeile in (ordner / "speicher.txt").read_text().split("\n"):
    teile = zeile.split()
    if len(teile) == 2:
        name = "bare Qt window" if teile[0] == "leer" else f"board, {zahl(int(teile[0]))} circles"
        print(f"| {name} | {int(teile[1]) / 1024:.1f} MiB |")
print()

# The largest count whose drag step, and whose grab and release together, stay under 4 ms,
# between the two measured counts around it, taking the cost as linear in the count there.
def bis_zu(wie, benchmark):
    punkte = sorted((n, ms(benchmark(n))[0]) for n in (1000, 10000, 100000, 1000000))
    grenze = 4.0
    for (n1, t1), (n2, t2) in zip(punkte, punkte[1:]):
        if t1 <= grenze < t2:
            n = n1 + (grenze - t1) * (n2 - n1) / (t2 - t1)
            print(f"{wie} under {grenze:g} ms (median) up to about {zahl(int(n))} circles.\n")
            return
    if punkte[-1][1] <= grenze:
        print(f"{wie} under {grenze:g} ms (median) at every count measured, up to "
              f"{zahl(punkte[-1][0])} circles.\n")
    else:
        print(f"{wie} over {grenze:g} ms already at {zahl(punkte[0][0])} circles.\n")


bis_zu("Drag step", lambda n: f"BM_ZiehschrittGanz/{n}")
bis_zu("Grab and release", lambda n: f"BM_GriffUndLoslassen/{n}/iterations:20")
bis_zu("The first grab after the set-up", lambda n: f"BM_ErsterGriff/{n}/iterations:3")
