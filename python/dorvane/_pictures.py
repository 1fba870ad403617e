"""Pictures for the read library, decoded by Pillow instead of Qt, with
dmread's rules: a file is read whole and checked for cuts before it is
decoded, refused from its header when larger than the pixel limit, and stored
at the depth dmread stores it (so that dmread and dorvane.batch write the same
JSON): 1 and 4 bits for such palettes and grey files, 8 bits for grey and
other palettes (a palette that is not a grey ramp read by its colours),
24 bits for colour, 32 bits for pictures with alpha (composited on white, so
that a symbol drawn on a transparent ground reads) and for 16-bit and
floating-point pictures (scaled to 8 bits)."""

from __future__ import annotations

import errno
import io
import os
import stat
from typing import Any, List, NamedTuple, Optional, Tuple

import numpy

from . import _dorvane

MAX_FILE_BYTES = 1 << 30


class Decoded(NamedTuple):
    """A picture as _dorvane.read_decoded takes it (rows top first)."""

    width: int
    height: int
    bits_per_pixel: int
    has_alpha: bool
    palette: List[Tuple[int, int, int]]
    rows: numpy.ndarray
    row_bytes: int


class LoadError(Exception):
    """A file or image that gives no picture; the message is dmread's words.
    kind: the OSError subclass that fits, for dorvane.read."""

    def __init__(self, message: str, kind: type = ValueError):
        super().__init__(message)
        self.kind = kind


def _pillow():
    try:
        from PIL import Image
    except ImportError as error:  # pragma: no cover - Debian's python3-pil is a dependency
        raise ImportError("reading image files needs Pillow (Debian: apt install python3-pil; "
                          "pip: pip install Pillow); numpy arrays read without it") from error
    return Image


def _raw_mode(image: Any) -> str:
    """The file's own pixel layout, before Pillow unpacks it ("P;4", "I;16B" ...)."""
    try:
        args = image.tile[0][3]
    except (AttributeError, IndexError, TypeError):
        return ""
    return args[0] if isinstance(args, tuple) else str(args)


def _with_alpha(rgba: numpy.ndarray) -> Decoded:
    """32 bits blue, green, red, alpha: the colours composited on white."""
    alpha = rgba[:, :, 3:4].astype(numpy.uint32)
    colour = (rgba[:, :, :3].astype(numpy.uint32) * alpha + 255 * (255 - alpha) + 127) // 255
    bgra = numpy.empty(rgba.shape, numpy.uint8)
    bgra[:, :, :3] = colour[:, :, ::-1]
    bgra[:, :, 3] = rgba[:, :, 3]
    return _packed(bgra.reshape(rgba.shape[0], -1), rgba.shape[1], 32, True)


def _packed(rows: numpy.ndarray, width: int, bits: int, alpha: bool = False,
            palette: Optional[List[Tuple[int, int, int]]] = None) -> Decoded:
    rows = numpy.ascontiguousarray(rows, dtype=numpy.uint8)
    return Decoded(width, rows.shape[0], bits, alpha, palette or [], rows, rows.shape[1])


def _grey_as_32_bits(levels: numpy.ndarray) -> Decoded:
    """8-bit grey levels stored as dmread stores a 16-bit grey file: 32 bits without alpha."""
    bgrx = numpy.zeros(levels.shape + (4,), numpy.uint8)
    bgrx[:, :, 0] = bgrx[:, :, 1] = bgrx[:, :, 2] = levels
    return _packed(bgrx.reshape(levels.shape[0], -1), levels.shape[1], 32)


def _scaled(values: numpy.ndarray, top: float) -> numpy.ndarray:
    return numpy.clip(numpy.rint(values.astype(numpy.float64) * (255.0 / top)), 0, 255).astype(numpy.uint8)


def _palette(image: Any) -> List[Tuple[int, int, int]]:
    flat = image.getpalette(rawmode="RGB") or []
    return [tuple(flat[i : i + 3]) for i in range(0, len(flat) - 2, 3)]


def _indexed(indices: numpy.ndarray, bits: int, palette: List[Tuple[int, int, int]]) -> Decoded:
    width = indices.shape[1]
    if bits == 1:
        return _packed(numpy.packbits(indices.astype(bool), axis=1), width, 1, palette=palette)
    if bits == 4:
        padded = indices if width % 2 == 0 else numpy.pad(indices, ((0, 0), (0, 1)))
        nibbles = padded.astype(numpy.uint8) & 0x0F
        return _packed(nibbles[:, 0::2] << 4 | nibbles[:, 1::2], width, 4, palette=palette)
    return _packed(indices, width, 8, palette=palette)


def _depth_of_raw(raw: str) -> int:
    if raw in ("1", "P;1", "L;1", "1;I", "P;1R"):
        return 1
    if raw in ("P;4", "L;4", "P;4R"):
        return 4
    return 8


def pillow_picture(image: Any) -> Decoded:
    """A Pillow image's pixels stored as dmread stores the same picture
    decoded from its file. Raises TypeError for modes that are not pictures."""
    raw = _raw_mode(image)      # before loading, which forgets it
    try:
        image.load()
    except ValueError as error:
        # Pillow's own words for a closed image: "Operation on closed image".
        raise ValueError(f"cannot take the pixels of the Pillow image: {error}") from error
    mode = image.mode
    if mode == "P" and "transparency" in image.info:
        mode, image = "RGBA", image.convert("RGBA")
    if mode in ("RGBA", "LA", "PA", "RGBa", "La"):
        return _with_alpha(numpy.asarray(image.convert("RGBA")))
    if mode == "1":
        grey_ramp = [(0, 0, 0), (255, 255, 255)]
        return _indexed(numpy.asarray(image), 1, grey_ramp)
    if mode == "L":
        depth = _depth_of_raw(raw)
        levels = numpy.asarray(image)
        if depth == 8:
            return _packed(levels, levels.shape[1], 8)
        top = (1 << depth) - 1
        ramp = [(v * 255 // top,) * 3 for v in range(top + 1)]
        return _indexed(numpy.rint(levels.astype(numpy.float64) * top / 255).astype(numpy.uint8), depth, ramp)
    if mode == "P":
        return _indexed(numpy.asarray(image), _depth_of_raw(raw), _palette(image))
    if mode.startswith("I;16") or mode == "I":
        # Pillow opens a 16-bit grey PNG as "I": its values are 16-bit.
        return _grey_as_32_bits(_scaled(numpy.asarray(image), 65535.0))
    if mode == "F":
        values = numpy.nan_to_num(numpy.asarray(image), nan=0.0)
        # Values from 0.0 to 1.0 when none exceeds 1, otherwise grey levels 0 to 255.
        return _grey_as_32_bits(_scaled(values, 1.0 if values.size and values.max() <= 1.0 else 255.0))
    if mode in ("RGB", "RGBX", "CMYK", "YCbCr", "LAB", "HSV"):
        rgb = numpy.asarray(image if mode == "RGB" else image.convert("RGB"))
        if raw in ("BGRX", "RGB;16B", "RGBX"):
            bgrx = numpy.zeros(rgb.shape[:2] + (4,), numpy.uint8)
            bgrx[:, :, :3] = rgb[:, :, ::-1]
            return _packed(bgrx.reshape(rgb.shape[0], -1), rgb.shape[1], 32)
        return _packed(rgb[:, :, ::-1].reshape(rgb.shape[0], -1), rgb.shape[1], 24)
    raise TypeError(f"Pillow images of mode {mode!r} are not pictures read here; "
                    f"convert first, e.g. image.convert('L')")


def _system_error(error: OSError) -> LoadError:
    if error.errno in (errno.ENOENT, errno.ENOTDIR):
        return LoadError("no such file", FileNotFoundError)
    if error.errno in (errno.EACCES, errno.EPERM):
        return LoadError("permission denied", PermissionError)
    return LoadError(os.strerror(error.errno) if error.errno else str(error), OSError)


def _kind_refused(mode: int) -> str:
    if stat.S_ISREG(mode):
        return ""
    if stat.S_ISDIR(mode):
        return "is a directory"
    if stat.S_ISFIFO(mode):
        return "is a pipe, not a regular file"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "is a device, not a regular file"
    if stat.S_ISSOCK(mode):
        return "is a socket, not a regular file"
    return "not a regular file"


def file_bytes(path: bytes) -> bytes:
    """A regular file's bytes, refused as dmread refuses them (LoadError)."""
    try:
        status = os.stat(path)
    except OSError as error:
        raise _system_error(error) from None
    refused = _kind_refused(status.st_mode)
    if refused:
        raise LoadError(refused, IsADirectoryError if stat.S_ISDIR(status.st_mode) else ValueError)
    try:
        # Not blocking: a file swapped for a pipe since the check must not wait for a writer.
        fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC | os.O_NONBLOCK | os.O_NOCTTY)
    except OSError as error:
        raise _system_error(error) from None
    try:
        opened = os.fstat(fd)
        refused = _kind_refused(opened.st_mode)
        if refused:
            raise LoadError(refused)
        if opened.st_size > MAX_FILE_BYTES:
            raise LoadError(f"file too large: {opened.st_size} bytes")
        chunks = []
        total = 0
        while True:
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                break
            total += len(chunk)
            if total > MAX_FILE_BYTES:
                raise LoadError(f"file too large: more than {MAX_FILE_BYTES} bytes")
            chunks.append(chunk)
    except OSError as error:
        raise LoadError("cannot read the file: " + _system_error(error).args[0]) from None
    finally:
        os.close(fd)
    data = b"".join(chunks)
    if not data:
        raise LoadError("empty file")
    return data


def decode(data: bytes, max_pixels: int) -> Decoded:
    """An image file's bytes decoded as dmread decodes them (LoadError with
    its words when they give no picture)."""
    if not data:
        raise LoadError("empty file")
    if len(data) > MAX_FILE_BYTES:
        raise LoadError(f"file too large: {len(data)} bytes")
    damage = _dorvane.file_damage(data)
    Image = _pillow()
    try:
        image = Image.open(io.BytesIO(data))
    except Image.DecompressionBombError:
        # Pillow's own limit (twice its MAX_IMAGE_PIXELS) is above the reader's.
        raise LoadError(f"image too large: more than {2 * (Image.MAX_IMAGE_PIXELS or 0)} pixels") from None
    except Exception:
        image = None
        if not damage:
            raise LoadError("not an image file") from None
    if image is not None:
        width, height = image.size
        if height > 0 and width > max_pixels // height:
            limit = "" if max_pixels >= 100_000_000 else f", more than the limit of {max_pixels}"
            raise LoadError(f"image too large: {width} x {height} pixels{limit}")
    if damage:
        raise LoadError(damage)
    if image is None:
        raise LoadError("not an image file")
    try:
        return pillow_picture(image)
    except (OSError, SyntaxError, ValueError, TypeError) as error:
        raise LoadError(f"cannot decode: {error}") from None
    except MemoryError:
        raise LoadError("out of memory", MemoryError) from None


def load_file(path: bytes, max_pixels: int) -> Decoded:
    return decode(file_bytes(path), max_pixels)
