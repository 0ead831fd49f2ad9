# Runs inside Blender (blender -b --factory-startup --python obj_round_trip.py -- ...):
# imports an OBJ file with Blender's default OBJ importer, reports what it
# found, changes the mesh and exports it with the OBJ exporter, keeping the
# vertex order (no triangulation, no normals, UVs or materials).
#
#   -- IN OUT move INDEX DX DY DZ   moves vertex INDEX (0-based) by DX DY DZ
#   -- IN OUT scale FACTOR          scales the whole object by FACTOR
#
# Moves and scales are in Blender's world axes (z up), where an object that
# stands upright has its ground plane in x and y. Each report is one line:
#   counts VERTICES FACES
#   extent X Y Z          the world-space size of the bounding box
#   vertex INDEX X Y Z    the world position of the moved vertex, before and after
import sys

import bpy
from mathutils import Vector

args = sys.argv[sys.argv.index("--") + 1:]
source, target, mode = args[0], args[1], args[2]

bpy.ops.object.select_all(action="SELECT")
bpy.ops.object.delete()
bpy.ops.wm.obj_import(filepath=source)
objects = [o for o in bpy.context.scene.objects if o.type == "MESH"]
if len(objects) != 1:
    print("objects", len(objects))
    sys.exit(1)
obj = objects[0]
mesh = obj.data
world = obj.matrix_world
print("counts", len(mesh.vertices), len(mesh.polygons))
points = [world @ v.co for v in mesh.vertices]
print("extent", *(max(p[a] for p in points) - min(p[a] for p in points) for a in range(3)))


def report(index):
    p = world @ mesh.vertices[index].co
    print("vertex", index, p.x, p.y, p.z)


if mode == "move":
    index = int(args[3])
    delta = Vector([float(a) for a in args[4:7]])
    report(index)
    mesh.vertices[index].co = world.inverted() @ (world @ mesh.vertices[index].co + delta)
    report(index)
elif mode == "scale":
    factor = float(args[3])
    inverse = world.inverted()
    for v in mesh.vertices:
        v.co = inverse @ ((world @ v.co) * factor)

bpy.ops.wm.obj_export(filepath=target, export_selected_objects=False, apply_modifiers=False,
                      export_uv=False, export_normals=False, export_materials=False,
                      export_triangulated_mesh=False)
