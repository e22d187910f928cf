#!/usr/bin/python3
"""Independent view of ZIP archives for the ZIP tests, through Python's zipfile.

  zip_oracle.py list ARCHIVE...   prints, as JSON, what zipfile sees in each
                                  archive: every entry's raw name, method,
                                  flags, CRC-32, sizes and the SHA-256 of its
                                  data (zipfile checks the CRC while reading)
  zip_oracle.py make FOLDER       writes the test archives into FOLDER and
                                  prints their names as JSON
"""

import hashlib
import io
import json
import os
import random
import sys
import warnings
import zipfile


def raw_name(info):
    # zipfile decodes names; encode back the way it decoded them.
    return info.orig_filename.encode('utf-8' if info.flag_bits & 0x800 else 'cp437')


def list_archive(path):
    result = {'ok': True, 'entries': []}
    try:
        with zipfile.ZipFile(path) as archive:
            for info in archive.infolist():
                entry = {
                    'name': raw_name(info).hex(),
                    'method': info.compress_type,
                    'flags': info.flag_bits,
                    'crc32': info.CRC,
                    'compressedSize': info.compress_size,
                    'uncompressedSize': info.file_size,
                }
                try:
                    entry['sha256'] = hashlib.sha256(archive.read(info)).hexdigest()
                except Exception as error:  # unsupported method, bad CRC, ...
                    entry['error'] = str(error)
                result['entries'].append(entry)
    except Exception as error:
        result = {'ok': False, 'error': str(error), 'entries': []}
    return result


class Unseekable(io.RawIOBase):
    """A write-only stream without seek or tell: zipfile then writes every
    entry with a data descriptor after its data."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, chunk):
        self.data += chunk
        return len(chunk)


def text(rng, size):
    words = ['truss', 'fixture', 'hoist', 'beam', 'yoke', 'gobo', 'dimmer', 'pan', 'tilt',
             'universe', 'address', 'stage', 'deck', 'pipe', 'clamp', 'cable', '\n']
    out = []
    length = 0
    while length < size:
        word = rng.choice(words)
        out.append(word)
        length += len(word) + 1
    return ' '.join(out).encode()[:size]


def make(folder):
    rng = random.Random(26)
    written = []

    def path(name):
        written.append(name)
        return os.path.join(folder, name)

    prose = text(rng, 150000)
    noise = bytes(rng.getrandbits(8) for _ in range(70000))
    zeros = bytes(200000)

    with zipfile.ZipFile(path('mixed.zip'), 'w') as archive:
        archive.comment = b'archive comment'
        for level in range(10):
            archive.writestr('deflate-level-%d.txt' % level, prose[: 20000 + level * 5000],
                             compress_type=zipfile.ZIP_DEFLATED, compresslevel=level)
        archive.writestr('noise-stored.bin', noise, compress_type=zipfile.ZIP_STORED)
        archive.writestr('noise-deflated.bin', noise, compress_type=zipfile.ZIP_DEFLATED)
        archive.writestr('zeros.bin', zeros, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
        archive.writestr('empty-stored', b'', compress_type=zipfile.ZIP_STORED)
        archive.writestr('empty-deflated', b'', compress_type=zipfile.ZIP_DEFLATED)
        archive.writestr(zipfile.ZipInfo('folder/'), b'')
        archive.writestr('folder/Ünïcödé név.txt', 'ünïcödé'.encode(), compress_type=zipfile.ZIP_DEFLATED)

    stream = Unseekable()
    with zipfile.ZipFile(stream, 'w', compression=zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('described-deflated.txt', prose[:50000], compress_type=zipfile.ZIP_DEFLATED)
        archive.writestr('described-stored.bin', noise[:3000], compress_type=zipfile.ZIP_STORED)
        archive.writestr('described-empty', b'', compress_type=zipfile.ZIP_DEFLATED)
        with archive.open('described-streamed.txt', 'w') as entry:
            entry.write(prose[50000:90000])
    with open(path('descriptors.zip'), 'wb') as out:
        out.write(stream.data)

    # ZIP64 extra fields in the local headers only: the central directory
    # still holds 32-bit sizes, so the archive is readable without ZIP64.
    with zipfile.ZipFile(path('local-zip64.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as archive:
        for name, data in (('big-declared.txt', prose[:30000]), ('small.bin', noise[:100])):
            with archive.open(name, 'w', force_zip64=True) as entry:
                entry.write(data)

    with zipfile.ZipFile(path('other-methods.zip'), 'w') as archive:
        archive.writestr('bzip2.txt', prose[:10000], compress_type=zipfile.ZIP_BZIP2)
        archive.writestr('lzma.txt', prose[:10000], compress_type=zipfile.ZIP_LZMA)
        archive.writestr('deflated.txt', prose[:10000], compress_type=zipfile.ZIP_DEFLATED)

    with warnings.catch_warnings():
        warnings.simplefilter('ignore')  # zipfile warns about the duplicate name
        with zipfile.ZipFile(path('duplicates.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as archive:
            archive.writestr('same.txt', b'first')
            archive.writestr('same.txt', b'second, longer')

    with zipfile.ZipFile(path('longest-comment.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('inside.txt', prose[:1000])
        archive.comment = bytes(rng.getrandbits(7) | 0x20 for _ in range(65535))

    # 65,535 entries: zipfile writes a ZIP64 end record, and 0xFFFF in the
    # classic one.
    with zipfile.ZipFile(path('many-entries.zip'), 'w') as archive:
        for index in range(65535):
            archive.writestr('e%d' % index, b'')

    return written


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == 'list':
        json.dump({path: list_archive(path) for path in sys.argv[2:]}, sys.stdout)
    elif len(sys.argv) == 3 and sys.argv[1] == 'make':
        json.dump(make(sys.argv[2]), sys.stdout)
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == '__main__':
    main()
