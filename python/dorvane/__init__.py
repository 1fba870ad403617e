"""Reads Data Matrix ECC200 symbols in pictures.

>>> import dorvane
>>> from PIL import Image
>>> for symbol in dorvane.read(Image.open("label.png")):
...     print(symbol.text, symbol.corners)

``dorvane.read`` takes a numpy array (uint8, grey or RGB/RGBA), a Pillow image or
the path of an image file, and returns every symbol it reads as ``Symbol``
objects (an empty list when there is none). The reading runs without the GIL,
so threads read pictures side by side. ``python3 -m dorvane.batch`` reads many
files on a Dask cluster.
"""

from __future__ import annotations

import os
import sys
from typing import Any, List, Optional, Tuple

import numpy

from ._dorvane import StructuredAppend, Symbol
from ._dorvane import read_array as _read_array
from ._dorvane import read_file as _read_file

__all__ = ["read", "Symbol", "StructuredAppend"]

# Pillow modes read as they are, and those converted to RGB first.
_DIRECT_MODES = ("L", "RGB", "RGBA")
_RGB_MODES = ("RGBX", "RGBa", "CMYK", "YCbCr", "LAB", "HSV")


def _palette_luminance(image: Any) -> numpy.ndarray:
    """Grey levels of a palette picture: each entry weighed as the reader
    weighs colour pixels, (red + green + blue) / 3."""
    palette = numpy.asarray(image.getpalette(rawmode="RGB") or [], dtype=numpy.uint16).reshape(-1, 3)
    lut = numpy.zeros(256, dtype=numpy.uint8)
    lut[: len(palette)] = (palette.sum(axis=1) // 3).astype(numpy.uint8)[:256]
    return lut[numpy.asarray(image.convert("P") if image.mode == "PA" else image)]


def _pillow_pixels(image: Any) -> numpy.ndarray:
    mode = image.mode
    try:
        if mode in _DIRECT_MODES:
            return numpy.asarray(image)
        if mode == "1":
            return numpy.asarray(image.convert("L"))
        if mode == "LA":
            return numpy.asarray(image)[:, :, 0]
        if mode in ("P", "PA"):
            return _palette_luminance(image)
        if mode in _RGB_MODES:
            return numpy.asarray(image.convert("RGB"))
    except ValueError as error:
        # Pillow's own words for a closed image: "Operation on closed image".
        raise ValueError(f"cannot take the pixels of the Pillow image: {error}") from error
    raise TypeError(
        f"Pillow images of mode {mode!r} are not read as they are (8 bits per channel are); "
        f"convert first, e.g. image.convert('L')"
    )


def _is_pillow_image(image: Any) -> bool:
    module = sys.modules.get("PIL.Image")
    return module is not None and isinstance(image, module.Image)


def read(
    image: Any,
    *,
    effort: int = 2,
    timeout_ms: int = 1000,
    try_harder: bool = False,
    module_size: Optional[int] = None,
    rows: Optional[int] = None,
    columns: Optional[int] = None,
    mirror: bool = False,
    ecc: bool = True,
    roi: Optional[Tuple[int, int, int, int]] = None,
) -> List[Symbol]:
    """Reads the Data Matrix symbols in a picture.

    image: a numpy array of uint8, shape (height, width) for grey levels or
        (height, width, 3 or 4) for RGB or RGBA (any other buffer of the same
        layout works too); crops and other strided views are read in place. Or
        a Pillow image (modes L, RGB, RGBA, P, 1 and the like), or the path of
        an image file (str, bytes or os.PathLike), loaded as dmread loads it.
    effort: 0 reads with the classic chain alone (fastest, what the desktop
        program does; one symbol at most); 1 also samples a found but
        unreadable symbol a second time; 2 is the best reader, the detector
        for photographs and scans, and returns every symbol of the picture.
        Every read is strict, at every effort: it counts only when its error
        correction leaves a safe margin against a wrong text.
    timeout_ms: time limit of a read in milliseconds, 0 for none.
    try_harder: when nothing is read, try again as dmread --try-harder does
        (enlarged picture, smaller modules, mirrored picture; effort 0 then
        reads at effort 1).
    module_size: smallest module looked for, in pixels (2 to 100; default 6).
    rows, columns: the symbol's size when known (both or neither).
    mirror: read the picture mirrored left to right.
    ecc: False reads without error correction.
    roi: (left, top, right, bottom) region to search, in pixels, y down from
        the top row, right and bottom excluded (like slicing).

    Returns every symbol read, in the order the reader found them, each with
    its text, bytes, size and corners in the picture's coordinates (x right,
    y down); an empty list when none is read. Raises TypeError for a picture of the wrong kind or dtype,
    ValueError for an unusable one (empty, too small, a closed image, an
    unreadable file) and FileNotFoundError for a path that does not exist.
    """
    options = dict(
        effort=effort,
        timeout_ms=timeout_ms,
        try_harder=try_harder,
        module_size=module_size,
        rows=rows,
        columns=columns,
        mirror=mirror,
        ecc=ecc,
        roi=roi,
    )
    if isinstance(image, (str, bytes, os.PathLike)):
        return _read_file(os.fsencode(os.fspath(image)), **options)
    if _is_pillow_image(image):
        return _read_array(_pillow_pixels(image), **options)
    if hasattr(image, "read"):
        if getattr(image, "closed", False):
            raise ValueError("the file is closed; pass an image's path, a Pillow image or a numpy array")
        raise TypeError("pass the file's path, or a Pillow image opened from it (PIL.Image.open(file))")
    try:
        memoryview(image)
    except TypeError:
        raise TypeError(
            f"expected a numpy array, a Pillow image or a path, not {type(image).__name__}"
        ) from None
    return _read_array(image, **options)
