#!/usr/bin/env python3
"""Writes sample.lzh, the small archive `make run` opens: stored (-lh0-)
entries with level-2 headers, names in Shift-JIS as Japanese tools write them.

    python3 make_sample_lzh.py sample.lzh
"""
import struct
import sys
import time

ENTRIES = [
    ("", "README.TXT", b"Kobiki sample archive.\r\n"),
    ("", "\u8aac\u660e\u66f8.txt", "こびき: LHA 書庫の中を見るプログラム。\r\n".encode("cp932")),
    ("docs", "\u4f7f\u3044\u65b9.txt", "ｵｰﾌﾟﾝ で書庫を開き、行を選んで 解凍 します。\r\n".encode("cp932")),
    ("docs", "HISTORY.TXT", b"1.00  first release\r\n"),
]
MTIME = int(time.mktime((1997, 4, 1, 12, 0, 0, 0, 0, -1)))


def crc16(data, crc=0):
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def extended(kind, data):
    return bytes([kind]) + data


def header(folder, name, data):
    chain = [extended(0x00, b"\0\0"), extended(0x01, name.encode("cp932"))]
    if folder:
        chain.append(extended(0x02, folder.encode("cp932") + b"\xff"))
    # Each header's size (type + data + the next size) sits before it.
    sizes = [len(h) + 2 for h in chain] + [0]
    body = b"".join(h + struct.pack("<H", sizes[i + 1]) for i, h in enumerate(chain))
    base = struct.pack("<5sIIIBBHBH", b"-lh0-", len(data), len(data), MTIME, 0x20, 2,
                       crc16(data), ord("U"), sizes[0])
    total = len(base) + 2 + len(body)
    raw = bytearray(struct.pack("<H", total) + base + body)
    # The CRC of the whole header, taken with its own field zero, goes into
    # the 0x00 extended header: right after its type byte at offset 26.
    struct.pack_into("<H", raw, 27, crc16(bytes(raw)))
    return bytes(raw)


def main(path):
    archive = b"".join(header(f, n, d) + d for f, n, d in ENTRIES) + b"\0"
    with open(path, "wb") as out:
        out.write(archive)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sample.lzh")
