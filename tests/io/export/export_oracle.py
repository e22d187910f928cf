#!/usr/bin/env python3
"""Reads an .mvr file the export wrote with Python's zipfile and ElementTree
only, and prints what it holds as JSON: the entries (name, method, SHA-1 of
the bytes), the layers with their objects (nested), the classes and the
positions. With a second argument, the .glb entries are extracted there."""
import hashlib
import json
import os
import sys
import xml.etree.ElementTree as ET
import zipfile

KINDS = {"SceneObject", "GroupObject", "FocusPoint", "Fixture", "Truss", "Support", "VideoScreen", "Projector"}


def text(node, name):
    c = node.find(name)
    return c.text or "" if c is not None else None


def obj(node):
    out = {"kind": node.tag, "uuid": node.get("uuid"), "name": node.get("name"),
           "matrix": text(node, "Matrix"), "classing": text(node, "Classing"),
           "fixtureId": text(node, "FixtureID"), "gdtfSpec": text(node, "GDTFSpec"),
           "gdtfMode": text(node, "GDTFMode"), "position": text(node, "Position"),
           "chainLength": text(node, "ChainLength"),
           "addresses": [[a.get("break"), a.text] for a in node.findall("Addresses/Address")],
           "geometries": [[g.get("fileName"), text(g, "Matrix")] for g in node.findall("Geometries/Geometry3D")],
           "networks": [dict(n.attrib) for n in node.findall("Addresses/Network")],
           "tags": [c.tag for c in node],
           "children": [obj(c) for c in node.findall("ChildList/*") if c.tag in KINDS]}
    return out


def main():
    archive = zipfile.ZipFile(sys.argv[1])
    entries = []
    for info in archive.infolist():
        data = archive.read(info.filename)  # checks the CRC as well
        entries.append({"name": info.filename, "method": info.compress_type,
                        "sha1": hashlib.sha1(data).hexdigest()})
        if len(sys.argv) > 2 and info.filename.lower().endswith(".glb"):
            with open(os.path.join(sys.argv[2], info.filename), "wb") as f:
                f.write(data)
    root = ET.fromstring(archive.read("GeneralSceneDescription.xml"))
    scene = root.find("Scene")
    print(json.dumps({
        "provider": root.get("provider"),
        "entries": entries,
        "classes": [[c.get("uuid"), c.get("name")] for c in scene.findall("AUXData/Class")],
        "positions": [[p.get("uuid"), p.get("name")] for p in scene.findall("AUXData/Position")],
        "layers": [{"uuid": l.get("uuid"), "name": l.get("name"),
                    "objects": [obj(c) for c in l.findall("ChildList/*") if c.tag in KINDS]}
                   for l in scene.findall("Layers/Layer")],
    }))


if __name__ == "__main__":
    main()
