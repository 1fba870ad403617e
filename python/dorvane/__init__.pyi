"""Reads Data Matrix ECC200 symbols in pictures."""

import os
from typing import Any, List, Optional, Tuple, Union

import numpy
import numpy.typing

from ._dorvane import StructuredAppend as StructuredAppend
from ._dorvane import Symbol as Symbol

__all__ = ["read", "Symbol", "StructuredAppend"]

Picture = Union[
    numpy.typing.NDArray[numpy.uint8],
    "PIL.Image.Image",  # noqa: F821 (Pillow is optional)
    str,
    bytes,
    os.PathLike[str],
    os.PathLike[bytes],
]

def read(
    image: Union[Picture, Any],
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
    """Reads every Data Matrix symbol in a picture: a uint8 numpy array (grey, RGB or RGBA,
    strided views read in place), a Pillow image or an image file's path. effort 2 (the
    best reader) returns every symbol, effort 0 and 1 the first; every read is strict
    (a safe error-correction margin). Corners are (x, y) with y down from the top row;
    roi is (left, top, right, bottom), ends excluded. Returns [] when no symbol is read."""
