"""The traffic's kinds, one .glb each (car_sedan, car_taxi, car_van, car_truck and car_bus, the
bus sharing the truck's collider and turns), and the car wheel
(wheel_car: radius 1, width 1, axle along X; the car template scales it). Sizes come from
data/traffic/cars.json, so each body fills its collider. "Paint" is the slot the traffic
recolours from the kind's colours; glass, lamps and trim keep theirs.

    blender -b --factory-startup -P tools/models/traffic.py [-- OUT_FOLDER]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as k  # noqa: E402


def materials():
    m = {}
    m["paint"] = k.material("Paint", (0.7, 0.1, 0.1, 1), metallic=0.3, roughness=0.3)
    m["glass"] = k.material("Glass", (0.08, 0.1, 0.14, 1), metallic=0.0, roughness=0.05)
    m["trim"] = k.material("Trim", (0.08, 0.08, 0.09, 1), roughness=0.7)
    m["chrome"] = k.material("Chrome", (0.8, 0.8, 0.82, 1), metallic=1.0, roughness=0.2)
    m["head"] = k.material("HeadLight", (1, 1, 0.92, 1), emission=(1.0, 0.96, 0.82), strength=1.6)
    m["tail"] = k.material("BrakeLight", (0.55, 0.02, 0.02, 1), emission=(0.9, 0.04, 0.02), strength=1.0)
    return m


def lamps(p, m, w, y, front, back, size=(0.32, 0.12)):
    for x in (-1, 1):
        p.append(k.box((x * (w / 2 - size[0] / 2 - 0.06), y, front), (size[0], size[1], 0.04), m["head"]))
        p.append(k.box((x * (w / 2 - size[0] / 2 - 0.06), y, back), (size[0], size[1], 0.04), m["tail"]))


def bumpers(p, m, w, y, front, back):
    for z in (front, back):
        p.append(k.box((0, y, z), (w * 1.01, 0.18, 0.12), m["trim"], bevel=0.04))


def arches(p, m, kind, h=0.08):
    # Dark wheel wells, so the body reads as sitting over its wheels.
    r, axle, track = kind["wheelRadius"], kind["axleZ"], kind["trackX"]
    width = kind["collider"]["size"][0]
    for z in (axle, -axle):
        for x in (-1, 1):
            p.append(k.disc((x * (width / 2 - 0.02), r, z), r * 1.2, h, "x", m["trim"], vertices=16))
    del track


def sedan(kind, m, taxi=False):
    w, h, l = kind["collider"]["size"]
    p = []
    y0 = 0.3
    p.append(k.box((0, 0.68, 0), (w, 0.72, l), m["paint"], bevel=0.12))
    # The greenhouse: glass, tapering to the roof, raked front and back.
    cab_l = l * 0.5
    p.append(k.tapered_box((0, 1.3, -0.15), (w * 0.9, cab_l, 0.52), (w * 0.78, cab_l * 0.62), m["glass"], top_shift=-0.1))
    p.append(k.box((0, 1.57, -0.25), (w * 0.79, 0.04, cab_l * 0.62), m["paint"], bevel=0.02))
    for x in (-1, 1):  # the pillars between the side windows
        p.append(k.box((x * w * 0.43, 1.3, -0.2), (0.05, 0.5, 0.08), m["paint"]))
    p.append(k.box((0, 0.75, l / 2 + 0.005), (w * 0.42, 0.16, 0.03), m["trim"]))  # grille
    lamps(p, m, w, 0.82, l / 2 + 0.01, -l / 2 - 0.01)
    bumpers(p, m, w, y0 + 0.12, l / 2 + 0.02, -l / 2 - 0.02)
    for x in (-1, 1):  # mirrors
        p.append(k.box((x * (w / 2 + 0.08), 1.12, 0.55), (0.16, 0.1, 0.1), m["paint"], bevel=0.02))
    arches(p, m, kind)
    if taxi:
        sign = k.material("TaxiSign", (1, 0.97, 0.85, 1), emission=(0.9, 0.8, 0.4), strength=0.8)
        p.append(k.box((0, 1.7, -0.2), (0.7, 0.22, 0.3), sign, bevel=0.04))
        chequer = k.material("Chequer", (0.05, 0.05, 0.05, 1), roughness=0.6)
        for x in (-1, 1):
            for i in range(0, 8, 2):  # a chequered band along each flank
                p.append(k.box((x * (w / 2 + 0.004), 0.78, -1.0 + i * 0.25), (0.01, 0.1, 0.25), chequer))
    return p


def van(kind, m):
    w, h, l = kind["collider"]["size"]
    p = []
    p.append(k.box((0, 1.32, -0.55), (w, 1.8, l - 1.1), m["paint"], bevel=0.08))  # cargo box
    p.append(k.box((0, 0.88, 1.95), (w, 0.9, 1.1), m["paint"], bevel=0.1))         # bonnet
    p.append(k.tapered_box((0, 1.65, 1.55), (w * 0.97, 0.7, 0.7), (w * 0.92, 0.3), m["glass"], top_shift=-0.2))
    for x in (-1, 1):  # cab side windows
        p.append(k.box((x * (w / 2 + 0.005), 1.6, 1.25), (0.01, 0.45, 0.6), m["glass"]))
    for x in (-1, 1):  # roof rails
        p.append(k.box((x * w * 0.4, 2.25, -0.55), (0.05, 0.04, l - 1.4), m["trim"]))
    p.append(k.box((0, 1.32, -l / 2 - 0.005), (0.02, 1.6, 0.01), m["trim"]))  # rear doors' seam
    p.append(k.box((0, 0.9, l / 2 + 0.005), (w * 0.5, 0.22, 0.03), m["trim"]))
    lamps(p, m, w, 0.95, l / 2 + 0.01, -l / 2 - 0.01, size=(0.26, 0.16))
    bumpers(p, m, w, 0.42, l / 2 + 0.02, -l / 2 - 0.02)
    arches(p, m, kind)
    return p


def truck(kind, m):
    w, h, l = kind["collider"]["size"]
    p = []
    cargo = k.material("Cargo", (0.86, 0.86, 0.82, 1), roughness=0.7)
    p.append(k.box((0, 0.75, 0), (w * 0.7, 0.35, l), m["trim"]))                    # chassis rails
    p.append(k.box((0, 2.0, 2.95), (w, 2.0, 2.0), m["paint"], bevel=0.12))          # cab
    p.append(k.box((0, 2.45, 3.96), (w * 0.86, 0.75, 0.03), m["glass"]))            # windscreen
    for x in (-1, 1):
        p.append(k.box((x * (w / 2 + 0.005), 2.45, 3.1), (0.01, 0.6, 0.9), m["glass"]))
        p.append(k.rod((x * (w / 2 + 0.05), 2.2, 3.85), (x * (w / 2 + 0.25), 2.5, 3.85), 0.025, m["chrome"], vertices=6))
        p.append(k.box((x * (w / 2 + 0.28), 2.5, 3.85), (0.06, 0.35, 0.18), m["trim"]))  # mirror
        p.append(k.disc((x * (w / 2 - 0.35), 0.85, 1.2), 0.28, 1.0, "z", m["chrome"], vertices=14))  # fuel tank
    p.append(k.box((0, 1.45, 3.97), (w * 0.6, 0.55, 0.03), m["chrome"]))  # grille
    p.append(k.box((0, 2.28, -1.1), (w, 2.55, 5.6), cargo, bevel=0.05))
    p.append(k.box((0, 3.58, -1.1), (w * 0.98, 0.04, 5.5), m["paint"]))   # a band of the fleet colour
    for x in (-1, 1):
        p.append(k.box((x * (w / 2 + 0.005), 2.28, -1.1), (0.01, 0.35, 5.4), m["paint"]))
    lamps(p, m, w, 1.2, 3.98, -l / 2 - 0.01, size=(0.3, 0.18))
    bumpers(p, m, w, 0.9, 4.0, -l / 2 - 0.02)
    arches(p, m, kind, h=0.12)
    return p


def bus(kind, m):
    w, h, l = kind["collider"]["size"]
    p = []
    p.append(k.box((0, 1.05, 0), (w, 1.1, l), m["paint"], bevel=0.1))           # lower body
    p.append(k.box((0, 2.35, 0), (w * 0.985, 1.5, l - 0.05), m["glass"], bevel=0.06))  # window band
    p.append(k.box((0, 3.15, 0), (w, 0.2, l), m["paint"], bevel=0.08))          # roof
    for i in range(6):  # window pillars
        z = -l / 2 + 0.9 + i * (l - 1.8) / 5
        for x in (-1, 1):
            p.append(k.box((x * (w / 2 + 0.004), 2.35, z), (0.02, 1.5, 0.12), m["paint"]))
    p.append(k.box((w / 2 + 0.004, 1.4, l / 2 - 1.2), (0.02, 2.1, 1.0), m["trim"]))  # door, kerb side
    sign = k.material("RouteSign", (1.0, 0.7, 0.1, 1), emission=(1.0, 0.6, 0.05), strength=0.9)
    p.append(k.box((0, 2.95, l / 2 + 0.005), (w * 0.7, 0.25, 0.03), sign))
    p.append(k.box((0, 3.12, -0.5), (1.2, 0.22, 2.4), m["trim"], bevel=0.05))     # roof unit
    lamps(p, m, w, 0.85, l / 2 + 0.01, -l / 2 - 0.01, size=(0.3, 0.16))
    bumpers(p, m, w, 0.5, l / 2 + 0.03, -l / 2 - 0.03)
    arches(p, m, kind, h=0.12)
    return p


def wheel(m):
    hub = k.material("Hub", (0.72, 0.72, 0.74, 1), metallic=1.0, roughness=0.35)
    tyre = k.material("Tyre", (0.06, 0.06, 0.07, 1), roughness=0.9)
    p = [k.disc((0, 0, 0), 1.0, 1.0, "x", tyre, vertices=20)]
    for x in (-1, 1):
        p.append(k.disc((x * 0.5, 0, 0), 0.62, 0.04, "x", hub, vertices=16))
        for i in range(5):  # wheel nuts, so a turning wheel shows it turns
            import math
            a = 2 * math.pi * i / 5
            p.append(k.disc((x * 0.53, math.cos(a) * 0.3, math.sin(a) * 0.3), 0.07, 0.04, "x", m["trim"], vertices=6))
    k.node("Wheel", p)


BUILDERS = {"Car": ("car_sedan", sedan), "Taxi": ("car_taxi", lambda kind, m: sedan(kind, m, taxi=True)),
            "Van": ("car_van", van), "Truck": ("car_truck", truck)}


def build(out):
    with open(k.data_file("traffic", "cars.json")) as f:
        kinds = json.load(f)["kinds"]
    for kind in kinds:
        looks = [BUILDERS[kind["name"]]] + ([("car_bus", bus)] if kind["name"] == "Truck" else [])
        for name, builder in looks:
            k.reset()
            m = materials()
            k.node("Body", builder(kind, m))
            k.export(os.path.join(out, name + ".glb"))
    k.reset()
    wheel(materials())
    k.export(os.path.join(out, "wheel_car.glb"))


if __name__ == "__main__":
    build(k.out_folder())
