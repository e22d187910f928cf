"""Writes the DXF drawings the DXF import tests read, with ezdxf, into the
folder given as the first argument:
  kinds_2018.dxf / kinds_2018_binary.dxf   every entity kind the import
                                           converts, blocks, attributes, an
                                           array insert, mirrored entities,
                                           a layout with viewports
  plain_r12.dxf / plain_r12_binary.dxf     the same basic geometry in R12
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec2

out = sys.argv[1]


def kinds():
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSUNITS"] = 4
    doc.layers.add("A-WALL", color=1, lineweight=35)
    doc.layers.add("HIDDEN", color=3).off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "A-WALL"})
    msp.add_point((7, 8), dxfattribs={"color": 5})
    msp.add_ray((1, 1), (1, 2))
    msp.add_xline((2, 2), (0, 1))
    msp.add_circle((5, 5), 2, dxfattribs={"true_color": 0x123456})
    msp.add_arc((5, 5), 3, 30, 120)
    msp.add_arc((5, 5), 3, 30, 120, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle((4, 3), 1, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_ellipse((1, 2), major_axis=(3, 1), ratio=0.5)
    msp.add_ellipse((1, 2), major_axis=(3, 1), ratio=0.5, start_param=0.5, end_param=2.0)
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10), (0, 10)], format="xyseb", close=True,
                       dxfattribs={"lineweight": 50})
    msp.add_lwpolyline([(0, 0), (3, 1), (4, 4)], dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_polyline2d([(0, 0), (5, 1), (6, 6)], close=True)
    msp.add_polyline3d([(0, 0, 0), (5, 1, 2), (6, 6, 3)])
    msp.add_spline([(0, 0), (2, 3), (5, 2), (8, 6)])
    msp.add_open_spline([(0, 0, 0), (1, 4, 0), (4, 5, 0), (6, 1, 0)], degree=3)
    msp.add_text("Hello", dxfattribs={"height": 2.5, "rotation": 30, "insert": (1, 1)})
    msp.add_text("Centred", dxfattribs={"height": 1, "halign": 1, "valign": 2, "insert": (3, 3),
                                        "align_point": (3, 3)})
    msp.add_mtext("First \\Pline {\\C1;red} \\fArial|b1;bold", dxfattribs={"char_height": 1.5, "insert": (0, 20),
                                                                          "width": 30, "attachment_point": 5})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_solid([(2, 0), (3, 0), (2, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((2, 2), (6, 2))
    edges.add_arc((6, 4), 2, -90, 90)
    edges.add_line((6, 6), (2, 6))
    edges.add_line((2, 6), (2, 2))
    pattern = msp.add_hatch(color=4)
    pattern.set_pattern_fill("ANSI31", scale=0.5)
    pattern.paths.add_polyline_path([(20, 0), (30, 0), (25, 8)], is_closed=True)
    msp.add_wipeout([(0, 0), (10, 0), (10, 2), (3, 5)])
    image_def = doc.add_image_def(filename="images/wood.png", size_in_pixel=(64, 32))
    msp.add_image(image_def, insert=(40, 0), size_in_units=(6.4, 3.2), rotation=0)
    dim = msp.add_linear_dim(base=(0, 12), p1=(0, 10), p2=(10, 10))
    dim.render()
    aligned = msp.add_aligned_dim(p1=(0, 0), p2=(6, 8), distance=2)
    aligned.render()
    radius = msp.add_radius_dim(center=(20, 20), radius=5, angle=45)
    radius.render()
    diameter = msp.add_diameter_dim(center=(30, 20), radius=4, angle=30)
    diameter.render()
    msp.add_leader([(0, 30), (5, 35), (10, 35)])
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("Note")
    ml.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [Vec2(40, 30)])
    ml.build(insert=Vec2(50, 35))

    block = doc.blocks.new("CHAIR", base_point=(1, 1))
    block.add_lwpolyline([(0, 0), (2, 0), (2, 2), (0, 2)], close=True)
    block.add_circle((1, 1), 0.5, dxfattribs={"color": 0})
    block.add_attdef("SEAT", (0, -1), dxfattribs={"height": 0.5, "prompt": "Seat number"})
    inner = doc.blocks.new("TABLE")
    inner.add_line((0, 0), (4, 0))
    inner.add_blockref("CHAIR", (0, 2))
    chair = msp.add_blockref("CHAIR", (20, 0), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 2})
    chair.add_attrib("SEAT", "A12", (20, -1))
    msp.add_blockref("TABLE", (30, 0))
    msp.add_blockref("CHAIR", (40, 40), dxfattribs={"extrusion": (0, 0, -1)})
    array = msp.add_blockref("CHAIR", (60, 0))
    array.grid(size=(2, 3), spacing=(4, 5))

    layout = doc.layouts.new("Plan")
    layout.add_line((0, 0), (100, 0))
    layout.add_viewport(center=(100, 80), size=(120, 80), view_center_point=(5, 5), view_height=40)
    layout.add_text("Sheet", dxfattribs={"height": 5, "insert": (10, 10)})
    doc.saveas(f"{out}/kinds_2018.dxf")
    doc.saveas(f"{out}/kinds_2018_binary.dxf", fmt="bin")


def plain_r12():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for i in range(20):
        msp.add_line((i, 0), (i, 10), dxfattribs={"color": i % 7 + 1})
        msp.add_circle((i, 20), 0.5)
    msp.add_arc((0, 0), 5, 0, 90)
    msp.add_text("R12 text", dxfattribs={"height": 1, "insert": (0, -5)})
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={"closed": True})
    block = doc.blocks.new("MARK")
    block.add_line((-1, 0), (1, 0))
    block.add_line((0, -1), (0, 1))
    msp.add_blockref("MARK", (5, 5))
    doc.saveas(f"{out}/plain_r12.dxf")
    doc.saveas(f"{out}/plain_r12_binary.dxf", fmt="bin")


kinds()
plain_r12()
