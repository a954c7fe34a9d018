"""Shared helpers of the model scripts: shapes and materials in the game's own frame.

The game's frame is left-handed: +X right, +Y up, +Z forward, metres. Blender's is Z-up with the
model's front along -Y, and its glTF exporter turns that into glTF's +Y-up frame, which the game
mirrors back. So every helper here takes game coordinates and converts them once, in `bl`.
"""
import math
import os
import sys

import bpy
import bmesh
from mathutils import Vector, Matrix

_materials = {}


def bl(p):
    """A game-frame point or direction as a Blender vector."""
    x, y, z = p
    return Vector((-x, -z, y))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()


def material(name, rgba, metallic=0.0, roughness=0.6, emission=None, strength=1.0):
    """One material per name; "Paint..." slots are the ones the workshop recolours."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = tuple(rgba)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if len(rgba) > 3 and rgba[3] < 1.0:
        bsdf.inputs["Alpha"].default_value = rgba[3]
        m.blend_method = "BLEND"
    if emission is not None:
        bsdf.inputs["Emission"].default_value = tuple(emission) + (1.0,)
        bsdf.inputs["Emission Strength"].default_value = strength
    _materials[name] = m
    return m


def _finish(obj, mat, smooth=True):
    obj.data.materials.clear()
    obj.data.materials.append(mat)
    if smooth:
        for poly in obj.data.polygons:
            poly.use_smooth = True
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(40)
    return obj


def _apply(obj):
    bpy.context.view_layer.objects.active = obj
    for o in bpy.context.selected_objects:
        o.select_set(False)
    obj.select_set(True)
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    for mod in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=mod.name)


def box(center, size, mat, bevel=0.0, pitch=0.0, yaw=0.0, roll=0.0):
    """A box of the given size (x, y, z) centred at center; angles in degrees, game sense."""
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=bl(center))
    obj = bpy.context.active_object
    obj.scale = (size[0], size[2], size[1])
    _rotate(obj, pitch, yaw, roll)
    if bevel > 0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 2
        mod.limit_method = "NONE"
    _apply(obj)
    return _finish(obj, mat)


def _rotate(obj, pitch, yaw, roll):
    # Game pitch about +X, yaw about +Y and roll about +Z, read through the mirrored axes.
    obj.rotation_mode = "YXZ"
    obj.rotation_euler = (math.radians(pitch), math.radians(roll), -math.radians(yaw))


def ellipsoid(center, radii, mat, segments=16, rings=10, pitch=0.0):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=1.0, location=bl(center))
    obj = bpy.context.active_object
    obj.scale = (radii[0], radii[2], radii[1])
    _rotate(obj, pitch, 0, 0)
    _apply(obj)
    return _finish(obj, mat)


def rod(a, b, radius, mat, vertices=10, cap=True):
    """A cylinder from point a to point b."""
    pa, pb = bl(a), bl(b)
    d = pb - pa
    bpy.ops.mesh.primitive_cylinder_add(vertices=vertices, radius=radius, depth=d.length,
                                        end_fill_type="NGON" if cap else "NOTHING",
                                        location=(pa + pb) / 2)
    obj = bpy.context.active_object
    obj.rotation_mode = "QUATERNION"
    obj.rotation_quaternion = d.to_track_quat("Z", "Y")
    _apply(obj)
    return _finish(obj, mat)


def disc(center, radius, depth, axis, mat, vertices=20):
    """A short cylinder lying along a game axis: "x" (an axle), "y" or "z" (facing forward)."""
    half = {"x": (depth / 2, 0, 0), "y": (0, depth / 2, 0), "z": (0, 0, depth / 2)}[axis]
    a = tuple(c - h for c, h in zip(center, half))
    b = tuple(c + h for c, h in zip(center, half))
    return rod(a, b, radius, mat, vertices)


def torus(center, major, minor, axis, mat, major_segments=28, minor_segments=8):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=major_segments,
                                     minor_segments=minor_segments, location=bl(center))
    obj = bpy.context.active_object
    if axis == "x":
        obj.rotation_euler = (0, math.radians(90), 0)
    elif axis == "z":
        obj.rotation_euler = (math.radians(90), 0, 0)
    _apply(obj)
    return _finish(obj, mat)


def node(name, parts, pivot=(0, 0, 0), parent=None):
    """Joins parts into one mesh object named name, its origin at the game-frame pivot."""
    for o in bpy.context.selected_objects:
        o.select_set(False)
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    if len(parts) > 1:
        bpy.ops.object.join()
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    # Keep the vertices where they are and put the object's origin on the pivot.
    offset = bl(pivot)
    obj.data.transform(Matrix.Translation(-offset))
    obj.location = offset
    if parent is not None:
        obj.parent = parent
        obj.location = offset - parent.location
    return obj


def empty(name, at=(0, 0, 0), parent=None):
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = bl(at)
    if parent is not None:
        obj.parent = parent
        obj.location = bl(at) - parent.location
    return obj


def export(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                              export_normals=True, export_texcoords=False, export_materials="EXPORT",
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_extras=False)
    print("wrote", path)


def out_folder():
    """The folder after "--" on the command line, or data/models beside this script's checkout."""
    if "--" in sys.argv and len(sys.argv) > sys.argv.index("--") + 1:
        return sys.argv[sys.argv.index("--") + 1]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "models")


def data_file(*parts):
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", *parts)


def tapered_box(center, bottom, top, mat, top_shift=0.0):
    """A box whose top face (top = (width, length)) is smaller than its bottom (bottom = (width,
    length)), height bottom[2]; top_shift moves the top face along z (a sloping windscreen)."""
    cx, cy, cz = center
    w0, l0, h = bottom
    w1, l1 = top
    mesh = bpy.data.meshes.new("tapered")
    bm = bmesh.new()
    corners = []
    for (w, l, y, dz) in ((w0, l0, cy - h / 2, 0.0), (w1, l1, cy + h / 2, top_shift)):
        for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            corners.append(bm.verts.new(bl((cx + sx * w / 2, y, cz + dz + sz * l / 2))))
    b, t = corners[:4], corners[4:]
    bm.faces.new(b[::-1])
    bm.faces.new(t)
    for i in range(4):
        j = (i + 1) % 4
        bm.faces.new((b[i], b[j], t[j], t[i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new("tapered", mesh)
    bpy.context.scene.collection.objects.link(obj)
    return _finish(obj, mat, smooth=False)


def build_each(entries, styles, files, out, builder):
    """One model per catalogue entry: a fresh scene, the entry's style, written as its file."""
    for entry, style, name in zip(entries, styles, files):
        reset()
        builder(entry, style)
        export(os.path.join(out, name + ".glb"))
