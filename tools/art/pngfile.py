"""Minimal PNG writer: 8-bit RGB, no filtering. Python standard library only."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_rgb(path, width, height, pixels):
    """pixels: row-major list of (r, g, b) tuples, width * height long."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter type None
        for r, g, b in pixels[y * width:(y + 1) * width]:
            rows += bytes((r, g, b))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(_chunk(b"IEND", b""))
