#!/usr/bin/env python3
"""Packs the sounds under a folder into the one file the page fetches and unpacks.

The game only times its sounds, from their WAV headers, and the page plays them only when the
player turns sound on. So the pack the page always fetches keeps every byte of each file but its
samples, which unpack as silence of the same length: a few KiB instead of megabytes; with
--whole, the pack of the real sounds keeps them all (SILENT_BYTES 0). The file is the line "VELMORA-PACK 1", then for each file, in name order, a line
"SIZE PATH SILENT_FROM SILENT_BYTES" and the SIZE - SILENT_BYTES bytes kept. PATH is relative to
the folder's parent, so the sounds unpack as sfx/... beside the game.

usage: pack_files.py [--whole] FOLDER OUTPUT"""
import os
import struct
import sys

MAGIC = b"VELMORA-PACK 1\n"
RIFF_HEADER = 12
CHUNK_HEADER = 8


def files_under(folder):
    for root, dirs, names in os.walk(folder, followlinks=True):
        dirs.sort()
        for name in sorted(names):
            yield os.path.join(root, name)


def samples(data):
    """Where the samples of a WAV file lie, as (start, length); (0, 0) for anything else."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return 0, 0
    at = RIFF_HEADER
    while at + CHUNK_HEADER <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        start = at + CHUNK_HEADER
        if tag == b"data":
            return start, min(size, len(data) - start)
        at = start + size + (size & 1)
    return 0, 0


def main():
    args = sys.argv[1:]
    whole = args[:1] == ["--whole"]
    if whole:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__.splitlines()[-1])
    folder, output = os.path.normpath(args[0]), args[1]
    base = os.path.dirname(folder)
    fresh = output + ".new"
    with open(fresh, "wb") as pack:
        pack.write(MAGIC)
        for path in files_under(folder):
            with open(path, "rb") as source:
                data = source.read()
            name = os.path.relpath(path, base).replace(os.sep, "/")
            start, length = (0, 0) if whole else samples(data)
            pack.write(b"%d %s %d %d\n" % (len(data), name.encode(), start, length))
            pack.write(data[:start] + data[start + length:])
    os.replace(fresh, output)


if __name__ == "__main__":
    main()
