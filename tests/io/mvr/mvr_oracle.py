#!/usr/bin/env python3
"""Second reading of an .mvr file's scene description, with Python's zipfile
and ElementTree only, printed as JSON for the reader's tests."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

KINDS = ["sceneobject", "groupobject", "focuspoint", "fixture", "truss", "support", "videoscreen", "projector"]


def local(tag):
    return tag.rsplit("}", 1)[-1].lower()


def child(node, name):
    for c in node:
        if local(c.tag) == name:
            return c
    return None


def attr(node, name):
    for k, v in node.attrib.items():
        if k.lower() == name:
            return v
    return ""


def uuid(text):
    digits = "".join(ch for ch in text if ch not in " \t\r\n{}-").upper()
    if len(digits) != 32 or digits == "0" * 32:
        return ""
    return "-".join([digits[:8], digits[8:12], digits[12:16], digits[16:20], digits[20:]])


def origin(node):
    m = child(node, "matrix")
    if m is None or not (m.text or "").strip():
        return [0.0, 0.0, 0.0]
    groups = "".join((m.text or "").split()).strip("{}").split("}{")
    return [float(x) for x in groups[3].split(",")]


def address(text):
    text = (text or "").strip()
    if "." in text:
        u, a = text.split(".", 1)
        return (int(u) - 1) * 512 + int(a)
    return int(float(text)) if text else 0


def objects(list_node, out, layer, depth=0):
    for node in list_node:
        name = local(node.tag)
        if name not in KINDS:
            continue
        addresses = []
        addr = child(node, "addresses")
        if addr is not None:
            for a in addr:
                if local(a.tag) == "address":
                    addresses.append([int(attr(a, "break") or 0), address(a.text)])
        text = lambda n: ((child(node, n).text or "").strip() if child(node, n) is not None else "")
        out.append({
            "kind": KINDS.index(name), "uuid": uuid(attr(node, "uuid")), "name": attr(node, "name"),
            "layer": layer, "origin": origin(node), "fixtureId": text("fixtureid"),
            "mode": text("gdtfmode"), "spec": text("gdtfspec"), "addresses": addresses,
            "nested": depth > 0,
        })
        sub = child(node, "childlist")
        if sub is not None:
            objects(sub, out, layer, depth + 1)


def main():
    with zipfile.ZipFile(sys.argv[1]) as z:
        names = z.namelist()
        name = next(n for n in names if n.lower() == "generalscenedescription.xml")
        root = ET.fromstring(z.read(name))
    result = {"layers": [], "classes": [], "objects": []}
    # The archive entries that the scene's Geometry3D elements name, each once
    # (file names compared ignoring case, as MVR readers do).
    lower = {n.lower(): n for n in names}
    result["modelEntries"] = sorted({lower[attr(g, "filename").strip().lower()] for g in root.iter()
                                     if local(g.tag) == "geometry3d"
                                     and attr(g, "filename").strip().lower() in lower})
    for scene in root:
        if local(scene.tag) != "scene":
            continue
        for part in scene:
            if local(part.tag) == "auxdata":
                result["classes"] += [attr(c, "name") for c in part if local(c.tag) == "class" and uuid(attr(c, "uuid"))]
            if local(part.tag) == "layers":
                for layer in part:
                    if local(layer.tag) != "layer":
                        continue
                    result["layers"].append(attr(layer, "name"))
                    cl = child(layer, "childlist")
                    if cl is not None:
                        objects(cl, result["objects"], len(result["layers"]) - 1)
    print(json.dumps(result))


main()
