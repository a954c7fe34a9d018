"""The three riders, one .glb each (rider_dale, rider_rina, rider_kove), as rigid per-bone skin:
one mesh node per bone of the rider template (Pelvis, Spine, Head, ArmUpperL/R, ArmLowerL/R,
LegUpperL/R, LegLowerL/R) and per limb end (WristL/R, AnkleL/R), each authored in its bone's own
frame standing upright, +Y up the trunk, arms and legs hanging along -Y, +Z the front. The
template hangs each node on its bone, so the animator, the IK and the ragdoll move the skin.

They differ by more than colour: a full-face helmet with visor, jacket and knee boots; an
open-face helmet with goggles, a high-visibility vest and short boots; a peaked helmet, a long
coat with sergeant's stripes and tall boots. Sizes are for height 1 (the template scales).

    blender -b --factory-startup -P tools/models/riders.py [-- OUT_FOLDER]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as k  # noqa: E402

FILES = ["rider_dale", "rider_rina", "rider_kove"]
STYLES = [
    {"helmet": "full", "vest": False, "coat": False, "boots": 0.75, "stripes": False},
    {"helmet": "open", "vest": True, "coat": False, "boots": 0.3, "stripes": False},
    {"helmet": "peaked", "vest": False, "coat": True, "boots": 0.9, "stripes": True},
]


def materials(rider):
    m = {}
    m["uniform"] = k.material("Uniform", tuple(rider["uniform"]), roughness=0.75)
    m["skin"] = k.material("Skin", tuple(rider["skin"]), roughness=0.7)
    m["boots"] = k.material("Boots", (0.05, 0.05, 0.055, 1), metallic=0.1, roughness=0.35)
    m["gloves"] = k.material("Gloves", (0.07, 0.07, 0.08, 1), roughness=0.6)
    m["helmet"] = k.material("Helmet", (0.95, 0.95, 0.96, 1), metallic=0.1, roughness=0.2)
    m["visor"] = k.material("Visor", (0.1, 0.12, 0.16, 1), metallic=0.5, roughness=0.05)
    m["belt"] = k.material("Belt", (0.06, 0.05, 0.05, 1), roughness=0.5)
    m["badge"] = k.material("Badge", (0.9, 0.75, 0.25, 1), metallic=1.0, roughness=0.3)
    m["vest"] = k.material("HiVis", (0.85, 1.0, 0.15, 1), roughness=0.6, emission=(0.12, 0.15, 0.0), strength=1.0)
    m["stripe"] = k.material("Stripe", (0.95, 0.95, 0.9, 1), roughness=0.5)
    return m


def pelvis(m, s):
    p = [k.ellipsoid((0, 0.1, 0), (0.17, 0.11, 0.12), m["uniform"])]
    p.append(k.box((0, 0.16, 0), (0.35, 0.05, 0.24), m["belt"], bevel=0.015))
    p.append(k.box((0, 0.16, 0.122), (0.05, 0.035, 0.01), m["badge"]))
    if s["coat"]:  # the coat's skirt over the hips
        p.append(k.tapered_box((0, 0.02, 0), (0.4, 0.27, 0.2), (0.36, 0.25), m["uniform"]))
    return p


def spine(m, s):
    p = [k.tapered_box((0, 0.24, 0), (0.32, 0.2, 0.48), (0.4, 0.24), m["uniform"])]
    p.append(k.ellipsoid((0, 0.44, 0), (0.2, 0.07, 0.12), m["uniform"]))  # shoulders
    p.append(k.rod((0, 0.48, 0), (0, 0.6, 0), 0.05, m["skin"]))           # neck
    p.append(k.box((0.09, 0.38, 0.125), (0.05, 0.06, 0.01), m["badge"]))  # chest badge
    p.append(k.box((-0.08, 0.36, 0.125), (0.05, 0.09, 0.02), m["belt"]))  # radio
    if s["vest"]:
        p.append(k.tapered_box((0, 0.24, 0), (0.34, 0.22, 0.4), (0.41, 0.26), m["vest"]))
        for y in (0.12, 0.2):
            p.append(k.box((0, y, 0), (0.42, 0.025, 0.27), m["stripe"]))
    if s["coat"]:
        p.append(k.box((0, 0.24, 0.121), (0.02, 0.46, 0.01), m["belt"]))  # the coat's buttoned edge
        for x in (-1, 1):  # epaulettes
            p.append(k.box((x * 0.15, 0.47, 0), (0.09, 0.02, 0.06), m["stripe"]))
    return p


def head(m, s):
    p = [k.ellipsoid((0, 0.12, 0.01), (0.085, 0.11, 0.1), m["skin"])]
    if s["helmet"] == "full":
        p.append(k.ellipsoid((0, 0.15, 0), (0.14, 0.15, 0.15), m["helmet"]))
        p.append(k.ellipsoid((0, 0.165, 0.06), (0.115, 0.055, 0.1), m["visor"]))
        p.append(k.box((0, 0.04, 0.1), (0.16, 0.06, 0.08), m["helmet"], bevel=0.02))  # chin bar
    elif s["helmet"] == "open":
        p.append(k.ellipsoid((0, 0.19, -0.01), (0.13, 0.12, 0.14), m["helmet"]))
        p.append(k.rod((-0.12, 0.15, 0.04), (0.12, 0.15, 0.04), 0.012, m["belt"]))  # goggle strap
        for x in (-1, 1):
            p.append(k.disc((x * 0.04, 0.14, 0.1), 0.032, 0.03, "z", m["visor"], vertices=12))
    else:
        p.append(k.ellipsoid((0, 0.2, -0.01), (0.13, 0.11, 0.14), m["helmet"]))
        p.append(k.box((0, 0.2, 0.12), (0.2, 0.015, 0.08), m["visor"], pitch=-10))  # the peak
        p.append(k.box((0, 0.24, 0.13), (0.04, 0.04, 0.01), m["badge"]))
    return p


def arm_upper(m, s):
    p = [k.rod((0, 0, 0), (0, -0.33, 0), 0.05, m["uniform"])]
    p.append(k.ellipsoid((0, 0, 0), (0.06, 0.06, 0.06), m["uniform"]))
    if s["stripes"]:
        for y in (-0.1, -0.14, -0.18):  # sergeant's chevrons
            p.append(k.rod((0, y, 0), (0, y - 0.015, 0), 0.053, m["stripe"]))
    if s["vest"]:
        p.append(k.rod((0, -0.2, 0), (0, -0.23, 0), 0.053, m["vest"]))
    return p


def arm_lower(m, s):
    p = [k.rod((0, 0, 0), (0, -0.31, 0), 0.043, m["uniform"])]
    p.append(k.rod((0, -0.22, 0), (0, -0.31, 0), 0.05, m["gloves"]))  # gauntlet cuff
    return p


def leg_upper(m, s):
    p = [k.rod((0, 0, 0), (0, -0.42, 0), 0.068, m["uniform"])]
    p.append(k.box((0.07, -0.2, 0), (0.01, 0.3, 0.03), m["stripe"] if s["stripes"] else m["belt"]))
    return p


def leg_lower(m, s):
    boot = s["boots"] * 0.45  # how far up the shin the boot reaches
    p = [k.rod((0, 0, 0), (0, -0.45 + boot, 0), 0.055, m["uniform"])]
    p.append(k.rod((0, -0.45 + boot, 0), (0, -0.45, 0), 0.062, m["boots"]))
    p.append(k.ellipsoid((0, -0.02, 0.03), (0.06, 0.05, 0.05), m["boots"] if boot > 0.4 else m["uniform"]))  # knee
    return p


def wrist(m, s):
    return [k.box((0, -0.05, 0), (0.08, 0.1, 0.055), m["gloves"], bevel=0.02)]


def ankle(m, s):
    return [k.box((0, -0.04, 0.05), (0.11, 0.08, 0.25), m["boots"], bevel=0.025),
            k.box((0, -0.075, 0.05), (0.115, 0.015, 0.26), m["belt"])]  # sole


PARTS = {"Pelvis": pelvis, "Spine": spine, "Head": head,
         "ArmUpperL": arm_upper, "ArmUpperR": arm_upper, "ArmLowerL": arm_lower, "ArmLowerR": arm_lower,
         "LegUpperL": leg_upper, "LegUpperR": leg_upper, "LegLowerL": leg_lower, "LegLowerR": leg_lower,
         "WristL": wrist, "WristR": wrist, "AnkleL": ankle, "AnkleR": ankle}


def build(out):
    with open(k.data_file("bikes", "bikes.json")) as f:
        riders = json.load(f)["riders"]

    def one(rider, style):
        m = materials(rider)
        for bone, builder in PARTS.items():
            k.node(bone, builder(m, style))
    k.build_each(riders, STYLES, FILES, out, one)


if __name__ == "__main__":
    build(k.out_folder())
