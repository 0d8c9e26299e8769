#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, the Shell Link format) starts: its target's path and its
working folder, each on a line of its own ("target PATH", "folder PATH"), and its arguments on a third
when it has any ("arguments ARGS"). Usage: lnk.py FILE.lnk

The target is the link-info block's local base path (with its Unicode form where there is one); the
working folder is the string-data entry after the name and the relative path, each present or not as
the header's flags say."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, IS_UNICODE = \
    0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("latin-1")


def main(path):
    data = open(path, "rb").read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 76:
        sys.exit(f"lnk.py: {path} is not a shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & HAS_LINK_INFO:
        size, header_size, _, _, base_offset = struct.unpack_from("<5I", data, at)
        target = c_string(data, at + base_offset, False)
        if header_size >= 0x24:
            unicode_offset = struct.unpack_from("<I", data, at + 28)[0]
            if unicode_offset:
                target = c_string(data, at + unicode_offset, True)
        at += size
    wide = bool(flags & IS_UNICODE)
    folder = arguments = None
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            length = count * (2 if wide else 1)
            text = data[at + 2:at + 2 + length].decode("utf-16-le" if wide else "latin-1")
            if flag == HAS_WORKING_DIR:
                folder = text.rstrip("\0")
            if flag == HAS_ARGUMENTS:
                arguments = text.rstrip("\0")
            at += 2 + length
    print(f"target {target or ''}")
    print(f"folder {folder or ''}")
    if arguments:
        print(f"arguments {arguments}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
