#!/usr/bin/env python3
"""A second, independent reader and writer of course files, written from the file format alone.

    course_format.py write OUT      writes a small course (boundary, tee, green, one hole)
    course_format.py check FILE     parses every known section of a course file, checks the
                                    mark and every count, and writes the parsed file back:
                                    the bytes must come out identical

Used by the build's tests against the game's own loader and saves (vzcourse).
"""
import struct
import sys
import uuid
import zlib

EDITOR, PUBLISHED = 0xA86374F1, 0x844A68BB
CONTAINER, SECTION = 0x40A41481, 0x8A3DDA02
MARK, LINES, TEMPLATES, TERRAIN = 0x206076C2, 0x7549DD94, 0xE6E4C694, 0x01EAA20F
PLACED, TREES, OBJ2D, HOLES, SETTINGS = 0x21804C3D, 0x052F189B, 0x3B4A38F5, 0x2362E687, 0x0A7C7F66
PTEMPLATES, GRASSOBJ, GRASSTREE, BLUEPRINT = 0x9F7EC9CA, 0xF171FD7C, 0x829CB6AF, 0xA5482E30
INFO, RESOURCES = 0x7C8CE144, 0x01AE3501
TRIMESH = 0x317BE68C
WATERMARKERS, WATERBODIES = 0xC143710C, 0x805DE301
# Sections of a count and that many records of one kind: tag, size, version.
COUNTED_RECORDS = {WATERMARKERS: ('H20', 92, 0), OBJ2D: ('OB2D', 596, 0), PLACED: ('POBJ', 612, 1),
                   GRASSOBJ: ('POBJ', 612, 1), TREES: ('PSPT', 612, 0), GRASSTREE: ('PSPT', 612, 0)}
RESOURCE_RECORDS = {0x4592B98F: ('RTXT', 548), 0xB777B679: ('RSND', 568), 0x78120D4C: ('ROBJ', 548),
                    0xDD41CED6: ('RSPT', 552), 0xDE5C5B5A: ('RGEN', 544)}
INFO_NAMES, INFO_HOLES, INFO_TEES, INFO_TYPE = 0x365B0394, 0xBF2C6EAB, 0xC12BAE8F, 0x54152F32
TEE, PIN, FLYBY, PINDESC, FLAGDESC, SHOT = 0x2D248D34, 0xC962B459, 0x7FAE4B42, 0xFD12AC74, 0xCC9B4EDC, 0xDF5F4E0C


def record(tag, version, payload):
    size = 16 + len(payload)
    return struct.pack('<i4si', size, tag.encode().ljust(4, b'\0'), version) + payload[:4] + payload


def parse_record(data, pos, tag, size, version):
    rsize, rtag, rversion = struct.unpack_from('<i4si', data, pos)
    assert rtag == tag.encode().ljust(4, b'\0'), (rtag, tag)
    assert 16 <= rsize <= size and 0 <= rversion <= version, (tag, rsize, rversion)
    assert data[pos + 12:pos + 16] == data[pos + 16:pos + 20]
    return data[pos + 16:pos + rsize], pos + rsize


def section(ident, body):
    return struct.pack('<III', SECTION, ident, 12 + len(body)) + body


def text(s, chars):
    b = s.encode('utf-16-le')
    assert len(b) < chars * 2
    return b.ljust(chars * 2, b'\0')


def ident():
    return struct.pack('<iii', 1700000000, 5, 7) + uuid.uuid4().bytes


NULL_ID = b'\0' * 28


def mark(kind):
    words = [(i * 2654435761) & 0x7FFF for i in range(1, 21)]
    plain = struct.pack('<20I', *words)
    return section(MARK, struct.pack('<i', 20) + struct.pack('<20I', *[w ^ kind for w in words]) +
                   struct.pack('<I', zlib.crc32(plain)))


def hybrid(line_id, points, role=0, closed=True, filled=True):
    flags = (1 if closed else 0) | 2 | 4 | (8 if filled else 0)
    p = struct.pack('<iIII', role, len(points), 8, flags) + line_id + NULL_ID + NULL_ID
    p += struct.pack('<ff', 0.0, 1.0) + struct.pack('<iI', 0, 0) + struct.pack('<4f', 0.3, 0.5, 0.5, 1.0)
    p += struct.pack('<II', 0, 0) + struct.pack('<i', 0) + text('', 260) + struct.pack('<4f', 0.75, 1.25, 1.0, 2.0)
    p += struct.pack('<i', 0)
    assert len(p) == 700 - 16
    out = struct.pack('<I', 11) + record('HYB1', 1, p)
    for x, y, z in points:
        out += struct.pack('<fffi', x, y, z, 1)
    return out


def settings(name):
    d = bytearray(11672 - 16)

    def put(off, fmt, *v):
        struct.pack_into(fmt, d, off - 16, *v)

    put(16, '256s', text('Python', 128))
    put(272, '256s', text(name, 128))
    put(1060, '<ii', 1, 1)
    put(1068, '<fffff', -9.81, 1.229, 0.95, 0.5, 0.5)
    put(1104, '<fffIff', 0.3, 32.0, 2.0, 0xFF808080, 0.75, -0.75)
    put(2196, '<fffifiiIII', 1.0, 0.7853982, 0.7853982, 0, 300.0, 1, -64, 0xFF7C7FE8, 0xFFC0C0C0, 0xFFFFFFFF)
    put(4848, '<Iiiffiii', 0xFF000000, -1, 4, 25.0, 0.0, -1, 1, 0)
    put(4880, '28s', ident())
    put(4936, '<ffi', 1.0, 1.0, 3)
    for i in range(3):
        put(4948 + 536 * i, '520s', text('MISC\\[VZR] BIRDLOOP%d.WAV' % (i + 1), 260))
        put(4948 + 536 * i + 520, '<ff', 30.0, 120.0)
    put(10296, '<f', 1.0)
    put(11664, '<ff', 0.5, 0.96)
    return section(SETTINGS, record('VZC', 1, bytes(d)))


def hole(number, green_id, tee_id, pins, marker):
    out = record('HOL2', 1, green_id + NULL_ID + text('Python hole', 128) + text('', 256) + struct.pack('<iii', number, -1, 0))
    subs = [section(TEE, record('TEED', 2, tee_id + struct.pack('<fi', 0.0, 1)))]
    for (x, y, z), difficulty in pins:
        subs.append(section(PIN, record('PIND', 1, struct.pack('<fff', x, y, z) + ident() + struct.pack('<i', difficulty))))
    subs.append(section(PINDESC, record('PNDS', 1, struct.pack('<IIifff', 0xFF000000, 0xFFFFFFFF, 4, 25.0, 0.0, 2.2))))
    subs.append(section(FLAGDESC, record('FGDS', 1, struct.pack('<Ii', 0xFFFFFFFF, 1) + text('', 260) + struct.pack('<ff', 0.3556, 0.508))))
    subs.append(section(SHOT, record('SHTD', 1, struct.pack('<fffif', *marker, 0, 1.0))))
    return out, subs


def write(path):
    boundary, tee, green = ident(), ident(), ident()
    lines = struct.pack('<I', 3)
    lines += hybrid(boundary, [(-1000, 0, -500), (-1000, 0, 500), (1000, 0, 500), (1000, 0, -500)], role=1)
    lines += hybrid(tee, [(-5, 0, -5), (-5, 0, 5), (5, 0, 5), (5, 0, -5)])
    lines += hybrid(green, [(150, 0, -10), (150, 0, 10), (170, 0, 10), (170, 0, -10)])
    sections = [mark(EDITOR), section(LINES, lines), section(TEMPLATES, struct.pack('<I', 0)), section(TERRAIN, b'')]
    # A placed hut and two trees beside the tee.
    pobj = text('Hut.VQ2', 260) + struct.pack('<fff', 1.0, 1.0, 1.0) + struct.pack('<fff', -30.0, 0.0, 20.0)
    pobj += struct.pack('<i', 0) + struct.pack('<fff', 0.0, 1.5, 0.0) + struct.pack('<fi', 0.0, 0) + ident()
    sections.append(section(PLACED, struct.pack('<I', 1) + record('POBJ', 1, pobj)))
    trees = b''
    for name, x in (('Trees\\OAK.VZM', -20.0), ('Trees\\PINE.VZM', -10.0)):
        pspt = text(name, 260) + struct.pack('<fff', 1.0, 1.2, 1.0) + struct.pack('<fff', x, 0.0, 30.0)
        pspt += struct.pack('<fff', 0.0, 0.7, 0.0) + struct.pack('<fi', 0.0, 1) + ident() + struct.pack('<i', 0)
        trees += record('PSPT', 0, pspt)
    sections.append(section(TREES, struct.pack('<I', 2) + trees))
    # A 2-D marker object that keys the course's fly-by path (written further on).
    marker_id = ident()
    ob2d = struct.pack('<fff', 10.0, 10.0, 10.0) + struct.pack('<fff', -20.0, 0.0, 0.0) + struct.pack('<f', 0.0)
    ob2d += marker_id + text('', 260) + struct.pack('<i', 0)
    sections.append(section(OBJ2D, struct.pack('<I', 1) + record('OB2D', 0, ob2d)))
    hole_start = 48 + 16 + sum(len(s) for s in sections)
    head, subs = hole(1, green, tee, [((160, 0, 0), 1), ((162, 0, 4), 2)], (80, 0, 10))
    container_at = hole_start + 12 + 4 + len(head)
    body = struct.pack('<I', 1) + head + struct.pack('<IIII', CONTAINER, len(subs), 0, container_at + 16) + b''.join(subs)
    sections.append(section(HOLES, body))
    sections.append(settings('Python Course'))
    h20 = struct.pack('<fff', 60.0, 0.0, 0.0) + ident() + ident() + struct.pack('<fI', -1.0, 0xFF000309)
    sections.append(section(WATERMARKERS, struct.pack('<I', 1) + record('H20', 0, h20)))
    sections.append(section(PTEMPLATES, struct.pack('<I', 0)))
    flyb = marker_id + struct.pack('<fi', 30.0, 1) + struct.pack('<fff', 160.0, 1.0, 0.0) + struct.pack('<ii', 2, 0)
    keys = record('FLBT', 1, struct.pack('<ffff', 0.0, -20.0, 30.0, 0.0)) + \
        record('FLBT', 1, struct.pack('<ffff', 1.0, 150.0, 20.0, 0.0))
    sections.append(section(FLYBY, record('FLYB', 1, flyb) + keys))
    sections += [section(GRASSOBJ, struct.pack('<I', 0)), section(GRASSTREE, struct.pack('<I', 0))]
    bp = struct.pack('<iffffff', 0, 0.0, 0.0, 1000.0, 1000.0, 0.0, 0.5) + text('', 260) + struct.pack('<i', 1)
    sections.append(section(BLUEPRINT, record('BPRT', 1, bp)))
    data = record('VJC', 2, struct.pack('<I', EDITOR) + ident()) + struct.pack('<IIII', CONTAINER, len(sections), 0, 64)
    data += b''.join(sections)
    with open(path, 'wb') as f:
        f.write(data)


def dequantise(q, origin, extent):
    return origin + extent * q / 65535.0 if extent != 0 else origin


def trimesh(data, pos, end):
    """The terrain meshes section: a count, then per mesh a TRIM record (origin, extent, vertex
    counts, height range, batch counts), its texture transforms, 14-byte vertices (texture
    coordinates from a transform), 22-byte vertices (their own), then its surface, blend and
    overlay batches of indices whose width follows the vertex total. Returns the rebuilt bytes
    and the number of meshes and triangles."""
    n, = struct.unpack_from('<I', data, pos)
    rebuilt, at, triangles = bytearray(struct.pack('<I', n)), pos + 4, 0
    for _ in range(n):
        payload, at = parse_record(data, at, 'TRIM', 60, 1)
        (ox, oz, extent, a, surfaces, ymin, ymax, transforms, blends, b, overlays) = \
            struct.unpack('<ffiIIffIIII', payload)
        assert extent > 0 and ox == ox and oz == oz, (ox, oz, extent)
        rebuilt += record('TRIM', 1, payload)
        for _ in range(transforms):
            scale, angle = struct.unpack_from('<ff', data, at)
            assert scale == scale and angle == angle
            rebuilt += struct.pack('<ff', scale, angle)
            at += 8
        total = a + b
        if total == 0:
            assert ymin == 1e30 or struct.pack('<f', ymin) == struct.pack('<f', 1e30)
        else:
            assert ymin <= ymax, (ymin, ymax)
        xz = []
        for k in range(total):
            x, y, z, nx, ny, nz, transform = struct.unpack_from('<7H', data, at)
            rebuilt += struct.pack('<7H', x, y, z, nx, ny, nz, transform)
            at += 14
            if k < a:
                assert transforms == 0 or transform < transforms, (transform, transforms)
            else:
                u, v = struct.unpack_from('<ff', data, at)
                assert u == u and v == v
                rebuilt += struct.pack('<ff', u, v)
                at += 8
            normal = [dequantise(c, -1.0, 2.0) for c in (nx, ny, nz)]
            length = sum(c * c for c in normal) ** 0.5
            assert 0.99 < length < 1.01, normal
            xz.append((dequantise(x, ox, extent), dequantise(z, oz, extent)))
        width = 1 if total < 256 else 2 if total <= 0xFFFF else 4
        fmt = {1: 'B', 2: 'H', 4: 'I'}[width]
        area = 0.0
        for batch in range(surfaces + blends + overlays):
            count, = struct.unpack_from('<I', data, at + 28)
            assert count % 3 == 0, count
            indices = struct.unpack_from('<%d%s' % (count, fmt), data, at + 32)
            assert all(i < total for i in indices)
            rebuilt += data[at:at + 28] + struct.pack('<I%d%s' % (count, fmt), count, *indices)
            if batch < surfaces:
                for t in range(0, count, 3):
                    (x0, z0), (x1, z1), (x2, z2) = (xz[i] for i in indices[t:t + 3])
                    area += abs((x1 - x0) * (z2 - z0) - (x2 - x0) * (z1 - z0)) / 2
                triangles += count // 3
            at += 32 + count * width
        # The surfaces of a mesh tile its square at most once (vertical faces add nothing).
        assert area <= extent * extent * 1.001, (area, extent)
    assert at == end, 'bytes after the last mesh'
    return bytes(rebuilt), n, triangles


def check(path):
    data = open(path, 'rb').read()
    head, pos = parse_record(data, 0, 'VJC', 48, 2)
    kind, = struct.unpack_from('<I', head)
    assert kind in (EDITOR, PUBLISHED)
    magic, count, zero, first = struct.unpack_from('<IIII', data, 48)
    assert magic == CONTAINER and first == 64
    out = bytearray(data[:64])
    pos, holes, meshes = first, 0, None
    for _ in range(count):
        m, sid, length = struct.unpack_from('<III', data, pos)
        assert m == SECTION and length >= 12 and pos + length <= len(data)
        body = data[pos + 12:pos + length]
        if sid == MARK:
            n, = struct.unpack_from('<i', body)
            assert 16 <= n <= 32
            words = [w ^ kind for w in struct.unpack_from('<%dI' % n, body, 4)]
            assert zlib.crc32(struct.pack('<%dI' % n, *words)) == struct.unpack_from('<I', body, 4 + 4 * n)[0]
            rebuilt = struct.pack('<i', n) + struct.pack('<%dI' % n, *[w ^ kind for w in words]) + body[4 + 4 * n:]
        elif sid == HOLES:
            n, = struct.unpack_from('<I', body)
            rebuilt = struct.pack('<I', n)
            at = pos + 16
            for _ in range(n):
                payload, at2 = parse_record(data, at, 'HOL2', 852, 1)
                rebuilt += record('HOL2', 1, payload)
                cm, cn, cz, cfirst = struct.unpack_from('<IIII', data, at2)
                assert cm == CONTAINER and cfirst == at2 + 16
                rebuilt += struct.pack('<IIII', cm, cn, cz, cfirst)
                sp = cfirst
                for _ in range(cn):
                    sm, ssid, slen = struct.unpack_from('<III', data, sp)
                    assert sm == SECTION
                    tags = {TEE: ('TEED', 52, 2), PIN: ('PIND', 60, 1), PINDESC: ('PNDS', 40, 1),
                            FLAGDESC: ('FGDS', 552, 1), SHOT: ('SHTD', 36, 1)}
                    if ssid in tags:
                        tag, size, version = tags[ssid]
                        p, _ = parse_record(data, sp + 12, tag, size, version)
                        rebuilt += section(ssid, record(tag, version, p))
                    else:
                        rebuilt += data[sp:sp + slen]
                    sp += slen
                at = sp
                holes += 1
            assert at == pos + length
        elif sid == INFO:
            cm, cn, cz, cfirst = struct.unpack_from('<IIII', body)
            assert cm == CONTAINER and cfirst == pos + 12 + 16
            rebuilt = struct.pack('<IIII', cm, cn, cz, cfirst)
            sp = cfirst
            for _ in range(cn):
                sm, ssid, slen = struct.unpack_from('<III', data, sp)
                sub = data[sp + 12:sp + slen]
                if ssid == INFO_NAMES:
                    assert len(sub) == 1024
                    info_name = sub[:256].decode('utf-16-le').split('\0')[0]
                elif ssid == INFO_HOLES:
                    n, = struct.unpack_from('<I', sub)
                    assert len(sub) == 4 + 4 * n
                elif ssid == INFO_TEES:
                    n, = struct.unpack_from('<I', sub)
                    assert len(sub) == 4 + 76 * n and 1 <= n <= 5
                    for k in range(n):
                        size, tee, metres = struct.unpack_from('<iif', sub, 4 + 76 * k)
                        assert size == 76 and 1 <= tee <= 5 and metres >= 0
                elif ssid == INFO_TYPE:
                    assert struct.unpack('<i', sub)[0] in (0, 2)
                rebuilt += section(ssid, sub)
                sp += slen
            assert sp == pos + length
        elif sid == RESOURCES:
            cm, cn, cz, cfirst = struct.unpack_from('<IIII', body)
            assert cm == CONTAINER and cfirst == pos + 12 + 16
            rebuilt = struct.pack('<IIII', cm, cn, cz, cfirst)
            sp = cfirst
            for _ in range(cn):
                sm, ssid, slen = struct.unpack_from('<III', data, sp)
                assert sm == SECTION and ssid in RESOURCE_RECORDS
                tag, size = RESOURCE_RECORDS[ssid]
                payload, at = parse_record(data, sp + 12, tag, size, 1)
                name = payload[:520].decode('utf-16-le').split('\0')[0]
                assert name and not name.startswith(('\\', '/')) and '..' not in name.split('\\'), name
                if tag == 'RGEN':
                    offset, packed = struct.unpack_from('<II', payload, 520)
                else:
                    offset, packed = struct.unpack_from('<II', payload, 524 if tag != 'RSPT' else 528)
                assert offset == size and packed > 0 and size + packed == slen - 12, (tag, offset, packed)
                rebuilt += section(ssid, record(tag, 1, payload) + data[sp + 12 + size:sp + slen])
                sp += slen
            assert sp == pos + length
        elif sid in COUNTED_RECORDS:
            tag, size, version = COUNTED_RECORDS[sid]
            n, = struct.unpack_from('<I', body)
            rebuilt = struct.pack('<I', n)
            at = pos + 16
            for _ in range(n):
                payload, at = parse_record(data, at, tag, size, version)
                rebuilt += record(tag, version, payload)
            assert at == pos + length
        elif sid == FLYBY:
            payload, at = parse_record(data, pos + 12, 'FLYB', 72, 1)
            keys, = struct.unpack_from('<i', payload, 64 - 16)
            rebuilt = record('FLYB', 1, payload)
            for _ in range(keys):
                key, at = parse_record(data, at, 'FLBT', 32, 1)
                rebuilt += record('FLBT', 1, key)
            assert at == pos + length
        elif sid == TRIMESH:
            rebuilt, count_meshes, count_triangles = trimesh(data, pos + 12, pos + length)
            meshes = (count_meshes, count_triangles)
        elif sid == SETTINGS:
            p, _ = parse_record(data, pos + 12, 'VZC', 11672, 1)
            ambient, = struct.unpack_from('<i', p, 4944 - 16)
            assert 0 <= ambient <= 8
            rebuilt = record('VZC', 1, p)
        elif sid in (PTEMPLATES, TEMPLATES):
            n, = struct.unpack_from('<I', body)
            rebuilt = body
        else:
            rebuilt = body
        out += section(sid, rebuilt)
        pos += length
    assert pos == len(data), 'bytes after the last section'
    assert bytes(out) == data, 'rewritten bytes differ'
    print('%s: %s, %d sections, %d holes' % (path, 'published' if kind == PUBLISHED else 'editor', count, holes))
    if meshes is not None:
        print('terrain meshes: %d, %d triangles' % meshes)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'write':
        write(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == 'check':
        check(sys.argv[2])
    else:
        sys.exit(__doc__)
