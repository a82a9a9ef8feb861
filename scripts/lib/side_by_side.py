"""Puts the board part of several 720x1280 game screenshots side by side at half size, as one PNG.

Usage: side_by_side.py OUTPUT.png SHOT.png...   (8-bit RGB or RGBA PNGs, as the game writes them)
Only the standard library: PNG rows are unfiltered and filtered again (filter 0) here.
"""
import struct
import sys
import zlib

# The board's part of a 720x1280 frame, and the step that halves it.
CROP = (80, 300, 640, 980)  # left, top, right, bottom
STEP = 2


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6) or body[12] != 0:
                raise ValueError(path + ": only 8-bit, non-interlaced RGB or RGBA PNGs")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


def half_board(path):
    width, height, channels, rows = read_png(path)
    left, top, right, bottom = CROP
    if width < right or height < bottom:
        raise ValueError(path + " is smaller than the board's part of the frame")
    out = []
    for y in range(top, bottom, STEP):
        line = bytearray()
        for x in range(left, right, STEP):
            for c in range(3):
                total = sum(rows[y + dy][(x + dx) * channels + c] for dy in range(STEP) for dx in range(STEP))
                line.append(total // (STEP * STEP))
        out.append(line)
    return out


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 3
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    boards = [half_board(path) for path in sys.argv[2:]]
    gap = bytearray(b"\xff\xff\xff" * 6)
    rows = []
    for y in range(len(boards[0])):
        row = bytearray()
        for i, board in enumerate(boards):
            row += board[y] + (gap if i + 1 < len(boards) else b"")
        rows.append(row)
    write_png(sys.argv[1], rows)


if __name__ == "__main__":
    main()
