"""The workshop's two wheel styles, radius 1 (fitted copies are scaled to the bike's wheel):
wire-spoked and cast. Rim and Tyre are the slots a wheel set recolours.

    blender -b --factory-startup -P tools/models/wheels.py [-- OUT_FOLDER]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as k  # noqa: E402

WIDTH = 0.34  # the tyre's width across, in wheel radii


def tyre_and_rim(rim, tyre, hub):
    parts = [k.torus((0, 0, 0), 0.83, 0.17, "x", tyre, major_segments=32, minor_segments=8)]
    parts.append(k.torus((0, 0, 0), 0.67, 0.045, "x", rim, major_segments=32, minor_segments=6))
    parts.append(k.disc((0, 0, 0), 0.16, WIDTH * 0.9, "x", hub, vertices=12))
    return parts


def spoked(out):
    k.reset()
    rim = k.material("Rim", (0.75, 0.76, 0.78, 1), metallic=1.0, roughness=0.25)
    tyre = k.material("Tyre", (0.06, 0.06, 0.07, 1), roughness=0.9)
    hub = k.material("Hub", (0.7, 0.7, 0.72, 1), metallic=1.0, roughness=0.3)
    parts = tyre_and_rim(rim, tyre, hub)
    spokes = 24
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        side = 0.07 if i % 2 else -0.07  # laced to alternate flanges of the hub
        b = a + (0.35 if i % 2 else -0.35)
        parts.append(k.rod((side, math.cos(a) * 0.1, math.sin(a) * 0.1),
                           (0, math.cos(b) * 0.64, math.sin(b) * 0.64), 0.012, rim, vertices=4, cap=False))
    k.node("Wheel", parts)
    k.export(os.path.join(out, "wheel_spoked.glb"))


def cast(out):
    k.reset()
    rim = k.material("Rim", (0.75, 0.76, 0.78, 1), metallic=0.6, roughness=0.35)
    tyre = k.material("Tyre", (0.06, 0.06, 0.07, 1), roughness=0.9)
    hub = k.material("Hub", (0.7, 0.7, 0.72, 1), metallic=1.0, roughness=0.3)
    disc = k.material("BrakeDisc", (0.55, 0.55, 0.57, 1), metallic=1.0, roughness=0.45)
    parts = tyre_and_rim(rim, tyre, hub)
    for i in range(5):
        a = 2 * math.pi * i / 5
        for twist in (-0.12, 0.12):  # each spoke forks in two towards the rim
            parts.append(k.rod((0, math.cos(a) * 0.14, math.sin(a) * 0.14),
                               (0, math.cos(a + twist) * 0.65, math.sin(a + twist) * 0.65), 0.035, rim, vertices=6))
    parts.append(k.disc((0.11, 0, 0), 0.48, 0.02, "x", disc, vertices=24))
    k.node("Wheel", parts)
    k.export(os.path.join(out, "wheel_cast.glb"))


if __name__ == "__main__":
    folder = k.out_folder()
    spoked(folder)
    cast(folder)
