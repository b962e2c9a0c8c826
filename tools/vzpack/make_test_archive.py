#!/usr/bin/env python3
"""Writes the packed archives that vzpack's tests read, with a writer of its own.

Usage: make_test_archive.py OUT_DIR

The writer follows the archive layout byte by byte but is written independently of the
game's code, and lays the archive out in ways the game's writer never does, so that the
reader is shown to follow the stored offsets rather than its own habits:

- a gap between the directory and the data offset;
- member bytes stored in another order than the directory lists them;
- bytes after a name's terminator that are not zero;
- a member of size 0.

OUT_DIR receives:
  independent.qxv        the archive
  independent.list       what "vzpack list" must print for it
  expected/...           the files "vzpack extract" must write (names as the game sees them)
  bad_magic.qxv          wrong magic
  short_directory.qxv    a directory that ends past the end of the file
  outside.qxv            a member whose bytes lie past the end of the file
  escape.qxv             a member named to leave the extraction folder
"""

import os
import struct
import sys

MAGIC = b'QXV\0'
HEADER_SIZE = 20
ENTRY_SIZE = 268
NAME_SIZE = 260


def member_bytes(seed, length):
    return bytes((seed * 31 + i * 7) & 0xFF for i in range(length))


MEMBERS = [  # stored name, bytes
    ('readme.txt', b'Packed by an independent writer.\n'),
    ('Textures\\Grass.TGA', member_bytes(1, 64)),
    ('Sounds\\Misc\\Empty.wav', b''),
    ('UI\\Kitparts.png', member_bytes(2, 300)),
]
DATA_ORDER = [3, 0, 2, 1]  # members' bytes are stored in this order
GAP = 7                    # bytes between the directory and the data offset


def entry(name, offset, size, filler=b'\xcd'):
    raw = name.encode('utf-8') + b'\0'
    assert len(raw) <= NAME_SIZE
    return raw + filler * (NAME_SIZE - len(raw)) + struct.pack('<II', offset, size)


def header(count, data_offset):
    return MAGIC + struct.pack('<IIII', HEADER_SIZE, count * ENTRY_SIZE, data_offset, 0)


def build(members, data_order, gap):
    data_offset = HEADER_SIZE + len(members) * ENTRY_SIZE + gap
    offsets, data = {}, b''
    for index in data_order:
        offsets[index] = len(data)
        data += members[index][1]
    directory = b''.join(entry(name, offsets[i], len(payload)) for i, (name, payload) in enumerate(members))
    return header(len(members), data_offset) + directory + b'\xee' * gap + data, offsets


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def main(argv):
    if len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)

    archive, offsets = build(MEMBERS, DATA_ORDER, GAP)
    write(os.path.join(out, 'independent.qxv'), archive)
    with open(os.path.join(out, 'independent.list'), 'w', newline='\n') as f:
        for i, (name, payload) in enumerate(MEMBERS):
            f.write(f'{name.upper()}\t{offsets[i]}\t{len(payload)}\n')
    for name, payload in MEMBERS:
        path = os.path.join(out, 'expected', *name.upper().split('\\'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write(path, payload)

    write(os.path.join(out, 'bad_magic.qxv'), b'QXW\0' + archive[4:])
    write(os.path.join(out, 'short_directory.qxv'), archive[:HEADER_SIZE + ENTRY_SIZE + 100])
    payload = b'inside'
    outside = header(2, HEADER_SIZE + 2 * ENTRY_SIZE) + entry('INSIDE.TXT', 0, len(payload)) + \
        entry('OUTSIDE.TXT', 4, 1000) + payload
    write(os.path.join(out, 'outside.qxv'), outside)
    escape = header(1, HEADER_SIZE + ENTRY_SIZE) + entry('..\\ESCAPED.TXT', 0, 4) + b'evil'
    write(os.path.join(out, 'escape.qxv'), escape)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
