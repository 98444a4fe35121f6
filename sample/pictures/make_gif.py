#!/usr/bin/env python3
"""Writes the sample manual's animated GIF: the low-fuel lamp blinking
beside a bar that empties, four frames, looping forever. Committed once;
the build never runs this (see sample/README.md).

    python3 sample/pictures/make_gif.py sample/manual/img/fuel_lamp.gif
"""
import struct
import sys

W, H = 64, 32
# palette: 0 background, 1 frame, 2 lamp off, 3 lamp on, 4 fuel, 5 empty
PALETTE = [(0xF0, 0xF0, 0xF0), (0x20, 0x20, 0x20), (0x60, 0x40, 0x00),
           (0xFF, 0xB0, 0x00), (0x30, 0x90, 0x30), (0xFF, 0xFF, 0xFF),
           (0, 0, 0), (0, 0, 0)]


def frame(lamp_on, fuel):
    px = [[0] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if (x - 12) ** 2 + (y - 16) ** 2 <= 81:
                px[y][x] = 3 if lamp_on else 2
            if 28 <= x <= 60 and 10 <= y <= 22:
                edge = x in (28, 60) or y in (10, 22)
                if edge:
                    px[y][x] = 1
                else:
                    px[y][x] = 4 if x < 29 + fuel else 5
    return [c for row in px for c in row]


def lzw(indices, min_size=3):
    """GIF LZW: codes packed little-endian, clear code first, end code last."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    size = min_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    nxt = end + 1
    emit(clear)
    cur = (indices[0],)
    for c in indices[1:]:
        seq = cur + (c,)
        if seq in table:
            cur = seq
            continue
        emit(table[cur])
        if nxt < 4096:
            table[seq] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            nxt, size = end + 1, min_size + 1
        cur = (c,)
    emit(table[cur])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                    for i in range(0, len(data), 255)) + b"\0"


def main(path):
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", W, H, 0xF2, 0, 0)  # global table of 8 colours
    for r, g, b in PALETTE:
        gif += bytes((r, g, b))
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for lamp_on, fuel in ((True, 24), (False, 16), (True, 8), (False, 2)):
        gif += b"\x21\xF9\x04\x00" + struct.pack("<H", 50) + b"\x00\x00"
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, W, H, 0)
        gif += b"\x03" + sub_blocks(lzw(frame(lamp_on, fuel)))
    gif += b"\x3B"
    with open(path, "wb") as f:
        f.write(gif)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuel_lamp.gif")
