#!/usr/bin/env python3
"""Draws the program's icons and writes them as XPM files next to this script.

Run it after changing a picture; the XPM files are committed so the build
needs nothing but Qt. Toolbar buttons are 16 x 15 pixels, the batch tree's
icons 23 x 18, the application icon 32 x 32.
"""
import os
import random

PALETTE = {
    ".": "None",
    "k": "#000000",
    "w": "#FFFFFF",
    "g": "#808080",
    "l": "#C0C0C0",
    "y": "#FFD75E",
    "Y": "#B8860B",
    "r": "#FF0000",
    "G": "#00B000",
    "b": "#2050C0",
}


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [["."] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, border=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.set(x, y, border if edge and border else fill)

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.set(x, y, c)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = [f'"{self.w} {self.h} {len(used)} 1",']
        lines += [f'"{c} c {PALETTE[c]}",' for c in used]
        lines += [f'"{"".join(row)}",' for row in self.px]
        lines[-1] = lines[-1].rstrip(",")
        return "/* XPM */\nstatic const char *" + name + "[] = {\n" + "\n".join(lines) + "\n};\n"


def symbol(cv, x0, y0, n, seed=7):
    """A Data Matrix symbol of n x n modules, one pixel each: the solid L on
    the left and bottom, the dashed timing sides on the top and right."""
    rnd = random.Random(seed)
    cv.rect(x0, y0, x0 + n - 1, y0 + n - 1, "w")
    for i in range(n):
        cv.set(x0, y0 + i, "k")                      # left solid
        cv.set(x0 + i, y0 + n - 1, "k")              # bottom solid
        if i % 2 == 0:
            cv.set(x0 + i, y0, "k")                  # top timing
            cv.set(x0 + n - 1, y0 + n - 1 - i, "k")  # right timing
    for y in range(1, n - 1):
        for x in range(1, n - 1):
            if rnd.random() < 0.45:
                cv.set(x0 + x, y0 + y, "k")


def folder(cv, open_):
    cv.rect(2, 3, 8, 5, "y", "Y")                    # tab
    cv.rect(2, 5, 19, 15, "y", "Y")
    if open_:
        # front flap tilted open
        for i, y in enumerate(range(8, 16)):
            cv.hline(4 - i // 3 + 2, 22 - i // 3, y, "y")
            cv.set(4 - i // 3 + 2, y, "Y")
            cv.set(22 - i // 3, y, "Y")
        cv.hline(5, 22, 8, "Y")
        cv.hline(3, 20, 15, "Y")


def page(cv):
    """A sheet of paper 13 x 17 with a folded corner, at x 5..17."""
    cv.rect(5, 0, 17, 17, "w", "k")
    for i in range(4):                               # folded top-right corner
        cv.hline(17 - 3 + i, 17, i, ".")
    for i in range(4):
        cv.set(14 + i, i, "k")
    cv.vline(14, 0, 3, "k")
    cv.hline(14, 17, 3, "k")


def text_lines(cv, y0, count):
    for i in range(count):
        cv.hline(7, 14 if i % 2 else 15, y0 + 2 * i, "g")


def corner(cv, colour):
    for i in range(6):
        cv.hline(17 - i, 17, 17 - 5 + i, colour)


def tree_icons():
    icons = []
    cv = Canvas(23, 18); folder(cv, False); icons.append(cv)            # 0 closed folder
    cv = Canvas(23, 18); folder(cv, True); icons.append(cv)             # 1 open folder
    cv = Canvas(23, 18); page(cv); symbol(cv, 7, 6, 9); icons.append(cv)  # 2 page with a symbol
    cv = Canvas(23, 18); page(cv); text_lines(cv, 5, 2)
    symbol(cv, 8, 9, 7, seed=3); icons.append(cv)                       # 3 text above a symbol
    cv = Canvas(23, 18); page(cv); text_lines(cv, 5, 5); icons.append(cv)  # 4 text only
    cv = Canvas(23, 18); page(cv); text_lines(cv, 5, 5)
    for i in range(14):                                                 # 5 crossed out in red
        cv.set(5 + i, 2 + i, "r"); cv.set(6 + i, 2 + i, "r")
        cv.set(17 - i, 2 + i, "r"); cv.set(16 - i, 2 + i, "r")
    icons.append(cv)
    cv = Canvas(23, 18); page(cv); symbol(cv, 7, 5, 9); corner(cv, "G"); icons.append(cv)  # 6
    cv = Canvas(23, 18); page(cv); symbol(cv, 7, 5, 9); corner(cv, "r"); icons.append(cv)  # 7
    return icons


def toolbar_icons():
    icons = {}
    cv = Canvas(16, 15)                                                 # Open
    cv.rect(0, 3, 5, 4, "y", "k"); cv.rect(0, 4, 12, 13, "y", "k")
    for i, y in enumerate(range(7, 14)):
        cv.hline(3 - i // 3 + 1, 15 - i // 3, y, "Y")
    cv.hline(4, 15, 7, "k"); cv.hline(1, 12, 13, "k")
    cv.hline(10, 13, 1, "k"); cv.set(14, 2, "k"); cv.set(13, 0, "k"); cv.set(13, 2, "k")
    icons["open"] = cv
    cv = Canvas(16, 15)                                                 # Batch test: stacked pages
    cv.rect(5, 0, 15, 10, "w", "k"); cv.rect(2, 2, 12, 12, "w", "k")
    cv.rect(0, 4, 10, 14, "w", "k"); symbol(cv, 2, 6, 7)
    icons["batch"] = cv
    cv = Canvas(16, 15)                                                 # Properties: sliders
    for i, (y, knob) in enumerate(((2, 10), (7, 4), (12, 8))):
        cv.hline(1, 14, y, "g")
        cv.rect(knob - 1, y - 2, knob + 1, y + 2, "l", "k")
    icons["properties"] = cv
    cv = Canvas(16, 15)                                                 # Read: symbol under a scan line
    symbol(cv, 1, 1, 12)
    cv.hline(0, 15, 7, "r")
    cv.vline(14, 5, 9, "r"); cv.vline(15, 6, 8, "r")
    icons["read"] = cv
    cv = Canvas(16, 15)                                                 # Grid
    cv.rect(1, 1, 13, 13, "w", "k")
    for v in (4, 7, 10):
        cv.vline(v, 1, 13, "r"); cv.hline(1, 13, v, "r")
    icons["grid"] = cv
    return icons


def app_icon():
    cv = Canvas(32, 32)
    cv.rect(0, 0, 31, 31, "w", "b")
    big = Canvas(14, 14); symbol(big, 0, 0, 14, seed=11)
    for y in range(14):
        for x in range(14):
            c = big.px[y][x]
            cv.rect(2 + 2 * x, 2 + 2 * y, 3 + 2 * x, 3 + 2 * y, c)
    return cv


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def write(name, cv):
        with open(os.path.join(here, name + ".xpm"), "w") as f:
            f.write(cv.xpm(name.replace("-", "_")))

    for i, cv in enumerate(tree_icons()):
        write(f"tree{i}", cv)
    for name, cv in toolbar_icons().items():
        write(f"tool-{name}", cv)
    write("dorvane", app_icon())


if __name__ == "__main__":
    main()
