#!/usr/bin/env python3
"""Writes the small GIF files of this folder: valid files, each written for one way a sound
decoder must read them, with LZW data encoded here code by code.

    python3 make_files.py    (writes into the folder it is in)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def palette(entries):
    return bytes(b for i in range(entries) for b in (i * 255 // (entries - 1), (i * 97) & 0xFF, 255 - i * 8))


def codes_for(pixels, m, leading_clear=True, clears_before=1, clear_at=None, clears_at_each=1):
    """LZW codes of the pixels, as (code, width) pairs at the widths a decoder reads them.

    clears_before: clear codes at the start (none without leading_clear); clear_at: a pixel
    position before which the encoder starts over with clears_at_each clear codes."""
    clear, end = 1 << m, (1 << m) + 1
    out = []
    state = {}

    def start_over(clears):
        # The first clear comes at the width reached; each one sets it back.
        for i in range(clears):
            out.append((clear, state['width'] if i == 0 and state else m + 1))
        state.update(table={(i,): i for i in range(clear)}, width=m + 1, next_free=clear + 2,
                     codes=0)

    def emit(code, string_and_next_pixel):
        out.append((code, state['width']))
        # The encoder's new entry: the string and the pixel after it.
        table = state['table']
        if string_and_next_pixel and len(table) + 2 < 4096:
            table[string_and_next_pixel] = len(table) + 2
        # The decoder makes that entry one code later: after each code but the first of a run
        # of codes; and codes grow once its next free code reaches the width's limit.
        state['codes'] += 1
        if state['codes'] > 1 and state['next_free'] < 4096:
            state['next_free'] += 1
            if state['next_free'] >= (1 << state['width']) and state['width'] < 12:
                state['width'] += 1

    start_over(clears_before if leading_clear else 0)
    run = ()
    for at, p in enumerate(pixels):
        if at == clear_at:
            emit(state['table'][run], None)
            start_over(clears_at_each)
            run = ()
        if run + (p,) in state['table']:
            run += (p,)
            continue
        if run:
            emit(state['table'][run], run + (p,))
        run = (p,)
    emit(state['table'][run], None)
    out.append((end, state['width']))
    return out


def pack(codes):
    data, accumulator, bits = bytearray(), 0, 0
    for code, width in codes:
        accumulator |= code << bits
        bits += width
        while bits >= 8:
            data.append(accumulator & 0xFF)
            accumulator >>= 8
            bits -= 8
    if bits:
        data.append(accumulator)
    blocks = bytearray()
    for at in range(0, len(data), 255):
        part = data[at:at + 255]
        blocks += bytes([len(part)]) + part
    return bytes(blocks) + b'\0'


def gif(left, top, width, height, interlaced, m, codes, background=0):
    entries = 1 << max(m, 1)
    header = b'GIF89a' + struct.pack('<HHBBB', 320, 200, 0x80 | (max(m, 1) - 1), background, 0)
    image = b',' + struct.pack('<HHHHB', left, top, width, height, 0x40 if interlaced else 0)
    return header + palette(entries) + image + bytes([m]) + pack(codes) + b';'


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def pattern(width, height, colours):
    return [(x // 3 + y * 5 + (x * y) % 3) % colours for y in range(height) for x in range(width)]


def main():
    # The data starts with a literal: it is a plain first code, and adds no entry.
    write('no_leading_clear.gif',
          gif(10, 20, 12, 6, False, 2, codes_for(pattern(12, 6, 4), 2, leading_clear=False)))
    # Three clear codes at the start and two in the middle: each resets, none is a pixel.
    pixels = pattern(12, 6, 4)
    write('clear_codes_in_a_row.gif',
          gif(10, 20, 12, 6, False, 2,
              codes_for(pixels, 2, clears_before=3, clear_at=30, clears_at_each=2)))
    # Rows 0 to 229 at the screen's top: pass 1 reaches row 200 first; passes 2 to 4 still
    # fill the rows between, and those below the screen are dropped.
    write('interlaced_taller_than_screen.gif',
          gif(100, 0, 8, 230, True, 3,
              codes_for([(y * 3 + x // 4) % 8 for y in range(230) for x in range(8)], 3)))
    # Three rows: the second pass would start at row 4, below the image, and has no rows.
    write('interlace_pass_below_bottom.gif',
          gif(10, 10, 8, 3, True, 2, codes_for(pattern(8, 3, 4), 2)))
    # Data for five rows of an image two rows high: only the first two are drawn.
    write('more_data_than_image.gif',
          gif(10, 20, 8, 2, False, 2, codes_for(pattern(8, 5, 4), 2)))


if __name__ == '__main__':
    main()
