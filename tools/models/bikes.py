"""The four police bikes, one .glb each (bike_patrol, bike_interceptor, bike_highway,
bike_pursuit). Sizes come from data/bikes/bikes.json, so the models sit on the physics wheels.

Each model has two mesh nodes: "Body" (frame, engine, tank, seat, fairing, panniers, exhaust, tail
and brake light, the siren bar's mast) about the bike's origin on the ground, and "Steer"
(handlebar, forks, headlight, mirrors) about the steering pivot the bike template uses. Wheels
are the workshop's (wheels.py). "Paint" is the slot the workshop recolours; "Trim" keeps the
livery colour of bikes.json.

    blender -b --factory-startup -P tools/models/bikes.py [-- OUT_FOLDER]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as k  # noqa: E402

FILES = ["bike_patrol", "bike_interceptor", "bike_highway", "bike_pursuit"]
# Per bike: how the front is dressed, how much luggage, how big the engine.
STYLES = [
    {"fairing": "none", "panniers": 0.38, "topbox": False, "engine": 0.85, "screen": 0.2},
    {"fairing": "sport", "panniers": 0.4, "topbox": False, "engine": 1.0, "screen": 0.22},
    {"fairing": "touring", "panniers": 0.48, "topbox": True, "engine": 1.1, "screen": 0.42},
    {"fairing": "sport", "panniers": 0.45, "topbox": True, "engine": 1.2, "screen": 0.3},
]


def steer_pivot(half):
    # The bike template's handlebar pivot, in the body's frame.
    return (0, 1.2, half * 0.55)


def materials(bike):
    m = {}
    m["paint"] = k.material("Paint", tuple(bike["paint"]), metallic=0.2, roughness=0.35)
    m["trim"] = k.material("Trim", tuple(bike["trim"]), metallic=0.1, roughness=0.45)
    m["black"] = k.material("Black", (0.05, 0.05, 0.06, 1), roughness=0.7)
    m["seat"] = k.material("Seat", (0.04, 0.04, 0.045, 1), roughness=0.95)
    m["chrome"] = k.material("Chrome", (0.8, 0.8, 0.82, 1), metallic=1.0, roughness=0.2)
    m["metal"] = k.material("Metal", (0.35, 0.35, 0.37, 1), metallic=1.0, roughness=0.5)
    m["glass"] = k.material("Glass", (0.55, 0.65, 0.75, 0.45), roughness=0.05)
    m["head"] = k.material("HeadLight", (1, 1, 0.95, 1), emission=(1.0, 0.97, 0.85), strength=2.0)
    m["brake"] = k.material("BrakeLight", (0.6, 0.02, 0.02, 1), emission=(1.0, 0.05, 0.03), strength=1.2)
    m["amber"] = k.material("Indicator", (1.0, 0.55, 0.05, 1), emission=(0.6, 0.3, 0.0), strength=1.0)
    return m


def body(bike, style, m):
    half = bike["wheelBase"] / 2
    r = bike["wheelRadius"]
    e = style["engine"]
    p = []
    # Engine and gearbox, with cooling fins and the cylinder head leaning forward.
    p.append(k.box((0, 0.46, 0.02), (0.34 * e, 0.3, 0.46), m["metal"], bevel=0.03))
    p.append(k.box((0, 0.68, 0.12), (0.3 * e, 0.2, 0.26), m["chrome"], bevel=0.03, pitch=-15))
    for i in range(3):
        p.append(k.box((0, 0.58 + i * 0.05, 0.12), (0.36 * e, 0.012, 0.28), m["metal"]))
    # Frame spars from the steering head to the swing-arm pivot, and the swing arm itself.
    head = (0, 1.02, half * 0.5)
    for x in (-0.11, 0.11):
        p.append(k.rod((x, head[1] - 0.05, head[2] - 0.05), (x, 0.58, -0.28), 0.035, m["black"]))
        p.append(k.rod((x, 0.48, -0.28), (x * 1.2, r, -half), 0.03, m["black"]))
        p.append(k.rod((x, 0.95, -0.25), (x, 0.9, -half * 0.8), 0.02, m["black"]))
    # Rear shock.
    p.append(k.rod((0, 0.85, -0.3), (0, 0.5, -half * 0.55), 0.03, m["chrome"]))
    # Tank, seat and tail.
    p.append(k.ellipsoid((0, 0.98, half * 0.22), (0.2, 0.13, 0.3), m["paint"]))
    p.append(k.box((0, 1.0, half * 0.22), (0.06, 0.02, 0.5), m["trim"]))
    p.append(k.box((0, 0.94, -half * 0.28), (0.28, 0.09, 0.62), m["seat"], bevel=0.035))
    p.append(k.box((0, 0.93, -half * 0.78), (0.22, 0.12, 0.42), m["paint"], bevel=0.04, pitch=-8))
    p.append(k.box((0, 0.96, -half * 1.02), (0.16, 0.06, 0.03), m["brake"]))
    p.append(k.box((0, 0.78, -half * 1.02), (0.2, 0.015, 0.12), m["black"]))  # number plate holder
    for x in (-0.12, 0.12):
        p.append(k.box((x, 0.88, -half * 1.0), (0.04, 0.03, 0.04), m["amber"]))
    # Rear mudguard over the wheel.
    p.append(k.box((0, r + r * 0.95, -half), (0.16, 0.02, r * 1.2), m["black"], pitch=5))
    # Exhaust from the engine to a silencer by the rear wheel.
    p.append(k.rod((0.12, 0.42, 0.15), (0.2, 0.36, -0.25), 0.035, m["chrome"]))
    p.append(k.rod((0.2, 0.36, -0.25), (0.22, 0.45, -half * 0.85), 0.06, m["chrome"], vertices=12))
    # Foot pegs under the template's foot anchors.
    for x in (-1, 1):
        p.append(k.rod((x * 0.12, 0.4, -0.05), (x * 0.26, 0.4, -0.05), 0.018, m["black"]))
    # Front: the fairing the style asks for.
    if style["fairing"] == "none":
        p.append(k.box((0, 0.78, half * 0.42), (0.3, 0.22, 0.2), m["paint"], bevel=0.04))  # radiator shroud
    else:
        wide = 0.32 if style["fairing"] == "sport" else 0.42
        p.append(k.ellipsoid((0, 0.95, half * 0.62), (wide, 0.26, 0.3), m["paint"], pitch=-10))
        p.append(k.box((0, 0.75, half * 0.35), (wide * 1.6, 0.24, 0.5), m["paint"], bevel=0.06))
        # Livery stripe along each flank.
        for x in (-1, 1):
            p.append(k.box((x * wide * 0.82, 0.78, half * 0.35), (0.02, 0.06, 0.48), m["trim"]))
        p.append(k.box((0, 1.18, half * 0.78), (wide * 1.3, style["screen"], 0.012), m["glass"], pitch=-28))
        for x in (-1, 1):  # fairing indicators
            p.append(k.box((x * wide * 0.85, 0.92, half * 0.8), (0.05, 0.03, 0.03), m["amber"]))
    # Panniers, and a top box on the touring bikes.
    size = style["panniers"]
    for x in (-1, 1):
        p.append(k.box((x * 0.3, 0.72, -half * 0.68), (0.2, size * 0.8, size), m["trim"], bevel=0.04))
        p.append(k.box((x * 0.405, 0.72, -half * 0.68), (0.012, size * 0.25, size * 0.8), m["paint"]))
    if style["topbox"]:
        p.append(k.box((0, 1.12, -half * 0.95), (0.4, 0.28, 0.36), m["trim"], bevel=0.05))
    # The siren bar's mast behind the seat; the template's flashing lamps sit on its ends.
    tail = -half * 0.75
    for x in (-0.18, 0.18):
        p.append(k.rod((x, 0.95, tail), (x, 1.21, tail), 0.015, m["black"], vertices=6))
    p.append(k.rod((-0.2, 1.21, tail), (0.2, 1.21, tail), 0.02, m["black"], vertices=6))
    return k.node("Body", p)


def steer(bike, m):
    half = bike["wheelBase"] / 2
    r = bike["wheelRadius"]
    sx, sy, sz = steer_pivot(half)
    p = []
    # Handlebar with grips where the template's hand anchors are.
    p.append(k.rod((-0.3, sy, sz), (0.3, sy, sz), 0.018, m["black"], vertices=8))
    for x in (-1, 1):
        p.append(k.rod((x * 0.27, sy, sz), (x * 0.36, sy, sz), 0.025, m["seat"], vertices=8))
        # Mirrors on stalks.
        p.append(k.rod((x * 0.22, sy, sz), (x * 0.3, sy + 0.2, sz + 0.02), 0.008, m["black"], vertices=4))
        p.append(k.box((x * 0.32, sy + 0.22, sz + 0.02), (0.1, 0.06, 0.015), m["chrome"]))
    # Forks from the top yoke down to the front axle.
    for x in (-0.09, 0.09):
        p.append(k.rod((x, sy - 0.02, sz - 0.02), (x, r + 0.25, half - 0.03), 0.028, m["chrome"]))
        p.append(k.rod((x, r + 0.3, half - 0.02), (x, r, half), 0.036, m["black"]))
    p.append(k.box((0, sy - 0.06, sz), (0.26, 0.04, 0.08), m["black"]))  # top yoke
    # Headlight and front mudguard.
    p.append(k.disc((0, sy - 0.2, sz + 0.16), 0.085, 0.08, "z", m["chrome"], vertices=16))
    p.append(k.disc((0, sy - 0.2, sz + 0.205), 0.072, 0.012, "z", m["head"], vertices=16))
    p.append(k.box((0, r + r * 0.95, half), (0.14, 0.02, r * 1.1), m["paint"], pitch=-10))
    return k.node("Steer", p, pivot=steer_pivot(half))


def build(out):
    with open(k.data_file("bikes", "bikes.json")) as f:
        bikes = json.load(f)["bikes"]

    def one(bike, style):
        m = materials(bike)
        body(bike, style, m)
        steer(bike, m)
    k.build_each(bikes, STYLES, FILES, out, one)


if __name__ == "__main__":
    build(k.out_folder())
