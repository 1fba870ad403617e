"""Reads Data Matrix ECC200 symbols in pictures.

>>> import dorvane
>>> for symbol in dorvane.read("label.png"):
...     print(symbol.text, symbol.corners)

``dorvane.read`` takes a numpy array (uint8 grey, RGB or RGBA; other dtypes
are refused with the conversion to use), a Pillow image, the path of an image
file (str, bytes or os.PathLike), the bytes of an encoded image or a binary
file object, and returns a ``ReadResult``: the list of ``Symbol`` values read
(empty when none, with ``failure`` saying why). Symbols pickle, copy, compare
and hash, so they travel between processes (Dask, multiprocessing). The
reading runs without the GIL and without Qt, so threads read side by side and
the module loads nothing but the read library. ``python3 -m dorvane.batch``
reads many files on a Dask cluster and writes what dmread writes.

The reader options are keywords, made from the read library's option table
(the same table dmread's command line is made from): see ``OPTIONS``.
"""

from __future__ import annotations

import inspect
import os
import time
from typing import Any, Dict, Optional, Tuple

import numpy

from . import _dorvane, _pictures
from ._types import Point, ReadResult, StructuredAppend, Symbol

__version__ = "0.1.0"

__all__ = ["read", "read_symbol", "Symbol", "StructuredAppend", "Point", "ReadResult", "OPTIONS",
           "__version__"]


# name -> the table's row (flag, default, min, max, range, help), in the table's order.
OPTIONS: Dict[str, Dict[str, Any]] = {row["name"]: row for row in _dorvane.option_table()}

# Keywords of earlier releases, still taken.
_ALIASES = {"timeout_ms": "timeout"}


def _options(given: Dict[str, Any]) -> Dict[str, int]:
    """The keyword values checked for their types; ranges are the table's to check."""
    values: Dict[str, int] = {}
    if "ecc" in given:
        ecc = given.pop("ecc")
        if not isinstance(ecc, (bool, numpy.bool_)):
            raise TypeError(f"ecc is True or False, not {ecc!r}")
        given.setdefault("no_ecc", not ecc)
    for alias, name in _ALIASES.items():
        if alias in given:
            given.setdefault(name, given.pop(alias))
    for name, value in given.items():
        row = OPTIONS.get(name)
        if row is None:
            raise TypeError(f"read() got an unexpected keyword argument {name!r} "
                            f"(the reader options are: {', '.join(OPTIONS)})")
        if row["flag"]:
            if not isinstance(value, (bool, numpy.bool_)):
                raise TypeError(f"{name} is True or False, not {value!r}")
        elif isinstance(value, (bool, numpy.bool_)) or not isinstance(value, (int, numpy.integer)):
            raise TypeError(f"{name} is a whole number ({row['range']}), not {value!r}")
        values[name] = int(value)
    # Trying harder gets the longer time limit unless one is given.
    if values.get("try_harder") and "timeout" not in values:
        values["timeout"] = _dorvane.TRY_HARDER_TIMEOUT
    return values


def _check_roi(roi: Any, width: int, height: int) -> Tuple[int, int, int, int]:
    if not isinstance(roi, (tuple, list)) or len(roi) != 4 or not all(
            isinstance(v, (int, numpy.integer)) and not isinstance(v, bool) for v in roi):
        raise TypeError(f"roi is (left, top, right, bottom) in whole pixels, not {roi!r}")
    left, top, right, bottom = (int(v) for v in roi)
    if left < 0 or top < 0 or right > width or bottom > height or left >= right or top >= bottom:
        raise ValueError(f"roi ({left}, {top}, {right}, {bottom}) is not a region (left, top, right, bottom) "
                         f"inside the {width} x {height} picture")
    return left, top, right, bottom


def _is_pillow_image(image: Any) -> bool:
    import sys

    module = sys.modules.get("PIL.Image")
    return module is not None and isinstance(image, module.Image)


_DTYPE_ADVICE = {
    "u": "scale to 8 bits first: (array >> 8).astype(numpy.uint8) for 16-bit data "
         "(array >> 4 for 12-bit data)",
    "i": "scale to 8 bits first, e.g. numpy.clip(array, 0, 255).astype(numpy.uint8) for levels 0 to 255",
    "f": "scale to 8 bits first: (numpy.clip(array, 0.0, 1.0) * 255).round().astype(numpy.uint8) for "
         "values 0.0 to 1.0, or numpy.clip(array, 0, 255).astype(numpy.uint8) for levels 0 to 255",
    "b": "turn it into levels first: array.astype(numpy.uint8) * 255 (True white)",
}


def _array_pixels(image: Any) -> Any:
    array = image if isinstance(image, numpy.ndarray) else None
    if array is None:
        try:
            array = numpy.asarray(memoryview(image))
        except (TypeError, ValueError, NotImplementedError):
            return image
    if array.dtype != numpy.uint8:
        advice = _DTYPE_ADVICE.get(array.dtype.kind, "convert it to uint8 first")
        raise TypeError(f"pixels must be uint8 (one byte per channel), not {array.dtype}; {advice}")
    return image


def _decoded_from_input(image: Any, max_pixels: int) -> Optional[_pictures.Decoded]:
    """A picture that is not a buffer of pixels, decoded; None for a buffer."""
    try:
        if isinstance(image, str) or isinstance(image, os.PathLike):
            path = os.fspath(image)
            if "\0" in path if isinstance(path, str) else b"\0" in path:
                raise ValueError(f"the path {path!r} holds a NUL character; no file name does "
                                 "(pass the bytes of an encoded image as bytes)")
            return _pictures.load_file(os.fsencode(path), max_pixels)
        if isinstance(image, bytes):
            # A NUL byte cannot be part of a path: such bytes are an encoded image.
            if b"\0" in image:
                return _pictures.decode(image, max_pixels)
            return _pictures.load_file(image, max_pixels)
        if _is_pillow_image(image):
            return _pictures.pillow_picture(image)
        if hasattr(image, "read") and not isinstance(image, (numpy.ndarray, memoryview)):
            if getattr(image, "closed", False):
                raise ValueError("the file is closed; pass an open binary file, an image's path, "
                                 "a Pillow image or a numpy array")
            data = image.read()
            if not isinstance(data, bytes):
                raise TypeError("the file object gives text; open the image file in binary mode ('rb')")
            return _pictures.decode(data, max_pixels)
    except _pictures.LoadError as error:
        # A file's message names it, as dmread's do.
        is_path = isinstance(image, (str, os.PathLike)) or (isinstance(image, bytes) and b"\0" not in image)
        prefix = f"{os.fsdecode(image)}: " if is_path else ""
        raise error.kind(prefix + str(error)) from None
    return None


def read(image: Any, *, roi: Optional[Tuple[int, int, int, int]] = None, max_symbols: Optional[int] = None,
         **options: Any) -> ReadResult:
    """Reads the Data Matrix symbols in a picture.

    image: a numpy array of uint8, shape (height, width) for grey levels or
        (height, width, 3 or 4) for colour (the three colour channels are
        weighed equally, so RGB and BGR read alike; a fourth is ignored); any
        buffer of that layout; crops and strided views are read in place. Or
        a Pillow image of any mode (palette pictures by their colours,
        16-bit and float modes scaled to 8 bits, alpha composited on white);
        the path of an image file (str, bytes or os.PathLike); the bytes of
        an encoded image; or a binary file object. Files are decoded by
        Pillow with dmread's rules (cut files refused, the pixel limit).
    roi: (left, top, right, bottom) region to search, in pixels, y down from
        the top row, right and bottom excluded (like slicing).
    max_symbols: at most this many symbols (None: every symbol read).
    options: the reader options, named as in OPTIONS (effort, try_harder,
        timeout, module_size, rows, columns, no_ecc, mirror, zoom ...), with
        the defaults and ranges of the read library's option table, the same
        as dmread's options. timeout_ms and ecc of earlier releases are taken too.

    Returns a ReadResult: the list of Symbols read in the order found, empty
    when none was, with `failure` saying why. Raises TypeError for a picture
    or an option of the wrong kind, ValueError for an unusable one (empty,
    too small, a closed image, a file that is not an image, an option out of
    range), FileNotFoundError and PermissionError for paths.
    """
    values = _options(options)
    if max_symbols is not None and (isinstance(max_symbols, bool) or not isinstance(max_symbols, int)
                                    or max_symbols < 1):
        raise ValueError(f"max_symbols is a whole number from 1, or None for every symbol; not {max_symbols!r}")
    max_pixels = values.get("max_pixels", OPTIONS["max_pixels"]["default"])
    started = time.perf_counter()
    decoded = _decoded_from_input(image, max_pixels)
    if decoded is not None:
        region = _check_roi(roi, decoded.width, decoded.height) if roi is not None else None
        # The time limit counts from before the file was decoded, as dmread's does.
        fields = _dorvane.read_decoded(*decoded, values, elapsed=time.perf_counter() - started, roi=region)
        return ReadResult._from_fields(fields, max_symbols)
    if not isinstance(image, numpy.ndarray):
        try:
            memoryview(image)
        except TypeError:
            raise TypeError(f"expected a numpy array, a Pillow image, a path or the bytes of an image file, "
                            f"not {type(image).__name__}") from None
    _array_pixels(image)
    region = None
    if roi is not None:
        shape = numpy.shape(image) if isinstance(image, numpy.ndarray) else memoryview(image).shape
        if len(shape) >= 2:
            region = _check_roi(roi, shape[1], shape[0])
    return ReadResult._from_fields(_dorvane.read_buffer(image, values, roi=region), max_symbols)


def read_symbol(image: Any, **options: Any) -> Optional[Symbol]:
    """The first symbol read in the picture, or None: read(image, max_symbols=1, ...)."""
    symbols = read(image, max_symbols=1, **options)
    return symbols[0] if symbols else None


def _signature() -> inspect.Signature:
    """read()'s signature with every reader option and its default, for help() and editors."""
    parameters = [inspect.Parameter("image", inspect.Parameter.POSITIONAL_OR_KEYWORD),
                  inspect.Parameter("roi", inspect.Parameter.KEYWORD_ONLY, default=None),
                  inspect.Parameter("max_symbols", inspect.Parameter.KEYWORD_ONLY, default=None)]
    for name, row in OPTIONS.items():
        default = bool(row["default"]) if row["flag"] else row["default"]
        parameters.append(inspect.Parameter(name, inspect.Parameter.KEYWORD_ONLY, default=default,
                                            annotation=bool if row["flag"] else int))
    return inspect.Signature(parameters, return_annotation=ReadResult)


def _options_help() -> str:
    lines = ["", "Reader options (keyword, default, range):"]
    for name, row in OPTIONS.items():
        default = bool(row["default"]) if row["flag"] else row["default"]
        span = "" if row["flag"] else f"; {row['range']}"
        lines.append(f"    {name}={default!r}{span}: {row['help']}.")
    return "\n".join(lines) + "\n"


read.__signature__ = _signature()  # type: ignore[attr-defined]
read.__doc__ = (read.__doc__ or "") + _options_help()
