# Renders an OBJ file as Blender's default importer opens it, for the
# README's picture (Blender's workbench engine, no GPU needed):
#   blender -b --factory-startup --python render_obj.py -- car.obj car.png
import math
import sys

import bpy
from mathutils import Vector

source, target = sys.argv[sys.argv.index("--") + 1:][:2]
scene = bpy.context.scene
for o in list(scene.objects):
    if o.type == "MESH":
        bpy.data.objects.remove(o)
bpy.ops.wm.obj_import(filepath=source)
obj = [o for o in scene.objects if o.type == "MESH"][0]
points = [obj.matrix_world @ v.co for v in obj.data.vertices]
lo = Vector([min(p[a] for p in points) for a in range(3)])
hi = Vector([max(p[a] for p in points) for a in range(3)])
centre, size = (lo + hi) / 2, (hi - lo).length

camera = scene.camera
direction = Vector((0.9, -1.5, 0.4)).normalized()
camera.location = centre + direction * size * 2.2
camera.rotation_euler = (centre - camera.location).to_track_quat("-Z", "Y").to_euler()
camera.data.lens = 40
camera.data.clip_start = size * 0.01
camera.data.clip_end = size * 10

scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.show_cavity = True
scene.display.shading.color_type = "OBJECT"
obj.color = (0.35, 0.5, 0.9, 1.0)
scene.display.shading.show_object_outline = True
scene.render.resolution_x, scene.render.resolution_y = 640, 400
scene.render.film_transparent = False
scene.render.filepath = target
# A floor under the object shows which way is up.
bpy.ops.mesh.primitive_plane_add(size=size * 1.5, location=(centre.x, centre.y, lo.z))
bpy.context.active_object.color = (0.8, 0.8, 0.75, 1.0)
bpy.ops.render.render(write_still=True)
