#!/usr/bin/env python3
"""Per MVR object of an .mvr file (by its UUID) the data elements it carries
besides its placement, geometry, children and addresses, each written in one
canonical text (tag, sorted attributes, text, children), read with Python's
zipfile and ElementTree only; printed as JSON."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

KINDS = {"sceneobject", "groupobject", "focuspoint", "fixture", "truss", "support", "videoscreen", "projector"}
SKIP = {"matrix", "childlist", "geometries", "addresses"}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def canonical(node):
    attrs = ",".join(f"{k}={v}" for k, v in sorted(node.attrib.items()))
    inner = "".join(canonical(c) for c in node)
    return f"<{local(node.tag)}[{attrs}]{(node.text or '').strip()}{inner}>"


def main():
    with zipfile.ZipFile(sys.argv[1]) as z:
        name = next(n for n in z.namelist() if n.lower() == "generalscenedescription.xml")
        root = ET.fromstring(z.read(name))
    out = {}
    for node in root.iter():
        if local(node.tag).lower() not in KINDS:
            continue
        uuid = node.attrib.get("uuid", "").upper().strip("{}")
        out[uuid] = {local(c.tag): canonical(c) for c in node if local(c.tag).lower() not in SKIP}
    print(json.dumps(out))


main()
