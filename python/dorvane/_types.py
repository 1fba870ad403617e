"""The values a read gives: plain, frozen dataclasses, so that they pickle
(Dask, multiprocessing), copy, compare and hash like tuples, and their repr
evaluates to an equal value (with ``from dorvane import *``)."""

from __future__ import annotations

import dataclasses
from typing import Any, Dict, List, NamedTuple, Optional, Tuple


class Point(NamedTuple):
    """A pixel position in the picture: x to the right, y down from the top row."""

    x: int
    y: int


@dataclasses.dataclass(frozen=True)
class StructuredAppend:
    """Where a symbol stands in a structured-append set of up to 16 symbols."""

    position: int          # in the set, from 1
    total: int             # symbols in the set
    file_id: int           # the set's file identification, the same in every symbol


@dataclasses.dataclass(frozen=True)
class Symbol:
    """A Data Matrix symbol read in a picture.

    text: the message as text (ISO 8859-1 unless the symbol announces another
        character set with an ECI), without symbology identifier or ECI
        designators; FNC1 separators of GS1 data are kept as GS ("\\x1d").
    bytes: the reader's bytes: symbology identifier first when it is not the
        plain one ("]d2" ...), ECI designators as backslash and six digits.
    symbology_identifier: "]d1" (plain data), "]d2" (GS1: FNC1 first), "]d3"
        (FNC1 second), as dmread gives it.
    gs1_hri: GS1 data in human-readable form, "(01)09506000134352(17)201231";
        None for other symbols.
    size: (rows, columns) of modules.
    corners: four Points in the picture, y down: the far end of the solid
        column, the corner of the L, the far end of the solid row, the corner
        of the two dashed sides.
    angle: degrees counterclockwise as seen, 0 to 360.
    module_size: (along the solid row, along the solid column), pixels.
    error_count: codewords corrected.
    verified: error correction confirmed the text (False when read with
        no_ecc=True); checked says what confirmed it, in words.
    mirrored: the symbol was read in the mirrored picture.
    read_time: seconds the read of the picture took (not compared: the same
        symbol read twice is equal).
    """

    text: str
    bytes: bytes
    symbology_identifier: str
    size: Tuple[int, int]
    corners: Tuple[Point, Point, Point, Point]
    angle: float
    module_size: Tuple[float, float]
    error_count: int = 0
    structured_append: Optional[StructuredAppend] = None
    verified: bool = True
    checked: str = ""
    mirrored: bool = False
    gs1_hri: Optional[str] = None
    fnc1: int = -1
    status: int = 0
    report: str = ""
    read_time: float = dataclasses.field(default=0.0, compare=False)

    @property
    def is_gs1(self) -> bool:
        return self.symbology_identifier == "]d2"

    @classmethod
    def _from_fields(cls, fields: Dict[str, Any]) -> "Symbol":
        fields = dict(fields)
        fields["corners"] = tuple(Point(x, y) for x, y in fields["corners"])
        sa = fields["structured_append"]
        fields["structured_append"] = StructuredAppend(*sa) if sa is not None else None
        return cls(**fields)


class ReadResult(list):
    """The symbols read in a picture (a list, in the order found, empty when
    none was read), with the read's account of itself:

    failure: why nothing was read ("" when a symbol was); refusal: a read the
        reader made that does not count, and why.
    width, height: the picture's size; attempt: the attempt that read it
        ("as given", "enlarged" ...); attempts: how many were made;
        timed_out: the time limit ended the attempts early; read_time:
        seconds; warning: something to know (a region clipped ...).

    Compares as the list of its symbols.
    """

    failure: str = ""
    refusal: str = ""
    width: int = 0
    height: int = 0
    attempt: str = ""
    attempts: int = 0
    timed_out: bool = False
    read_time: float = 0.0
    warning: str = ""

    __hash__ = None  # a list

    def __init__(self, symbols: Any = (), **fields: Any):
        super().__init__(symbols)
        for name, value in fields.items():
            if not hasattr(ReadResult, name) or name.startswith("_"):
                raise TypeError(f"ReadResult has no field {name!r}")
            setattr(self, name, value)

    @classmethod
    def _from_fields(cls, fields: Dict[str, Any], max_symbols: Optional[int] = None) -> "ReadResult":
        symbols: List[Symbol] = [Symbol._from_fields(s) for s in fields["symbols"]]
        if max_symbols is not None:
            symbols = symbols[:max_symbols]
        names = ("failure", "refusal", "width", "height", "attempt", "attempts", "timed_out", "read_time", "warning")
        return cls(symbols, **{name: fields[name] for name in names})

    def __repr__(self) -> str:
        if self:
            return f"ReadResult({list.__repr__(self)})"
        return f"ReadResult([], failure={self.failure!r})"
