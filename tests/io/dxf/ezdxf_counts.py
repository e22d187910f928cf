"""Counts the entities of DXF files by kind with ezdxf, as the oracle of the
DXF import tests: one JSON object per line, in the order of the file names
read from standard input:
  {"file": ..., "model": {kind: n}, "blocks": {name: {kind: n}},
   "liveDimensionBlocks": [...], "error": "..."}
An array insert (MINSERT) counts as its rows times its columns, capped at
4096, as the worker expands it. Blocks that draw the spaces are left out.
"""
import json
import sys
from collections import Counter
from multiprocessing import Pool

import ezdxf
from ezdxf import recover


def insert_copies(entity):
    if entity.dxftype() != "INSERT":
        return 1
    rows = max(1, entity.dxf.get("row_count", 1))
    cols = max(1, entity.dxf.get("column_count", 1))
    return min(rows * cols, 4096)


def count(entities, live):
    counter = Counter()
    for e in entities:
        kind = e.dxftype()
        counter[kind] += insert_copies(e)
        if kind == "DIMENSION" and (e.dxf.get("dimtype", 0) & 7) in (0, 1, 4):
            name = e.dxf.get("geometry", "")
            if name:
                live.add(name)
    return dict(counter)


def read(path):
    try:
        doc = ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        # Damaged structure (groups between sections): read as recovered.
        try:
            doc, _ = recover.readfile(path)
        except Exception as error:
            return {"file": path, "error": f"{type(error).__name__}: {error}"}
    except Exception as error:
        return {"file": path, "error": f"{type(error).__name__}: {error}"}
    live = set()
    model = count(doc.modelspace(), live)
    blocks = {}
    for block in doc.blocks:
        upper = block.name.upper()
        if upper.startswith("*MODEL_SPACE") or upper.startswith("*PAPER_SPACE"):
            continue
        blocks[block.name] = count(block, live)
    return {"file": path, "model": model, "blocks": blocks, "liveDimensionBlocks": sorted(live)}


if __name__ == "__main__":
    files = [line.rstrip("\n") for line in sys.stdin if line.strip()]
    with Pool() as pool:
        for result in pool.imap(read, files, chunksize=8):
            print(json.dumps(result), flush=True)
