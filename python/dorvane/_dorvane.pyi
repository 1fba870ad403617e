"""The extension behind the package dorvane."""

from typing import Any, List, Optional, Sequence, Tuple


class StructuredAppend:
    """Where a symbol stands in a structured-append set of up to 16 symbols."""

    @property
    def position(self) -> int:
        """Position in the set, from 1."""
    @property
    def total(self) -> int:
        """Number of symbols in the set."""
    @property
    def file_id(self) -> int:
        """The set's file identification, same in every symbol."""

class Symbol:
    """A Data Matrix symbol read in a picture."""

    @property
    def text(self) -> str:
        """The decoded message: ISO 8859-1 unless the symbol announces another character set (ECI)."""
    @property
    def bytes(self) -> bytes:
        """The decoded bytes as the reader gives them: symbology identifier (]d2...) first when
        there is one, ECI designators as \\\\NNNNNN, FNC1 as GS (0x1D)."""
    @property
    def symbology_identifier(self) -> Optional[str]:
        """"]d2" (GS1: FNC1 first), "]d3" (FNC1 second), "]d4" to "]d6" (with an ECI), or None."""
    @property
    def size(self) -> Tuple[int, int]:
        """(rows, columns) of modules."""
    @property
    def corners(self) -> Tuple[Tuple[int, int], Tuple[int, int], Tuple[int, int], Tuple[int, int]]:
        """Four (x, y) pixel positions, y down from the top row: the far end of the solid column,
        the corner of the L, the far end of the solid row, the corner of the two dashed sides."""
    @property
    def angle(self) -> float:
        """Rotation in degrees, counterclockwise as seen, 0 to 360."""
    @property
    def module_size(self) -> Tuple[float, float]:
        """(along the solid row, along the solid column): module pitch in pixels."""
    @property
    def error_count(self) -> int:
        """Codeword errors corrected."""
    @property
    def structured_append(self) -> Optional[StructuredAppend]:
        """The symbol's place in a structured-append set, or None."""
    @property
    def status(self) -> int:
        """The reader's status code of the read."""
    @property
    def report(self) -> str:
        """The reader's status message of the read."""
    @property
    def read_time(self) -> float:
        """Seconds the reader took over the picture (the same for every symbol of one read)."""

def read_array(
    pixels: Any,  # any buffer of uint8: numpy array, memoryview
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
    """Reads every symbol in a uint8 buffer of shape (height, width) or (height, width, 3 or 4)."""

def read_file(
    path: bytes,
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
    """Reads every symbol in an image file (path as bytes), loaded as dmread loads it."""

def expand_inputs(arguments: Sequence[bytes], recursive: bool = False) -> List[Tuple[bytes, str]]:
    """The (path, error) items dmread reads for its FILE and DIR arguments, in order."""

def report_files(
    items: Sequence[Tuple[bytes, str]], prefix: bool = True, try_harder: bool = False
) -> List[Tuple[bool, bool, bytes, bytes, bytes]]:
    """Reads (path, error) items as dmread does; for each: (loaded, decoded, JSON lines
    (one per symbol, or one for a file without a read), results file line (a result per
    symbol), text lines (one per symbol)), as dmread writes them."""
