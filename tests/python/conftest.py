"""Shared helpers of the Python module's tests: the symbol renderer, dmread
and the sample pictures. CTest sets DMREAD, RENDER_SYMBOL, DORVANE_SOURCE_DIR
and PYTHONPATH (the build's package folder)."""

import json
import os
import subprocess
from pathlib import Path

import numpy
import pytest

SOURCE_DIR = Path(os.environ.get("DORVANE_SOURCE_DIR", Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE_DIR / "examples"
EXAMPLE_PICTURES = sorted(p for p in EXAMPLES.iterdir() if p.suffix in (".png", ".jpg", ".bmp"))


def _tool(name):
    path = os.environ.get(name)
    if not path:
        pytest.skip(f"{name} is not set (the tests run through CTest)")
    return path


def render(path, text, **options):
    """Draws a symbol holding `text` (str or bytes) into the PGM file `path`;
    answers the picture as a uint8 array and the true corners (x, y down)."""
    data = text.encode("latin-1") if isinstance(text, str) else text
    args = [f"{key}={value}" if value is not True else key for key, value in options.items()]
    result = subprocess.run([_tool("RENDER_SYMBOL"), str(path), data, *args], check=True, capture_output=True)
    corners = [tuple(float(v) for v in line.split()) for line in result.stdout.decode().splitlines()]
    from PIL import Image

    return numpy.asarray(Image.open(path)), corners


def _dmread_has_effort():
    usage = subprocess.run([_tool("DMREAD"), "--help"], capture_output=True).stdout
    return b"--effort" in usage


def dmread_json(*paths, options=()):
    """dmread --json's records of the files, one dict per file, read with the
    classic chain alone (effort 0): dorvane.read(..., effort=0) must match them."""
    effort = ["--effort", "0"] if _dmread_has_effort() else []
    result = subprocess.run(
        [_tool("DMREAD"), "--json", "--no-progress", *effort, *options, *map(str, paths)], capture_output=True
    )
    assert result.returncode in (0, 1), result.stderr.decode(errors="replace")
    return [json.loads(line) for line in result.stdout.decode().splitlines()]


def dmread_symbol(record):
    """(text, size, corners) of a dmread --json record (corners y down, as the module gives them)."""
    if not record.get("decoded"):
        return None
    corners = tuple((x, y) for x, y in record["corners"])
    return record["text"], (record["size"]["rows"], record["size"]["columns"]), corners


def module_symbol(symbols):
    """(text, size, corners) of the first symbol dorvane.read answered."""
    if not symbols:
        return None
    s = symbols[0]
    return s.text, s.size, s.corners


@pytest.fixture
def rendered(tmp_path):
    """A symbol drawn upright on a light ground, as (array, true corners, text)."""
    text = "Dorvane 2026"
    pixels, corners = render(tmp_path / "symbol.pgm", text, module=6, width=180, height=150, cx=80, cy=70)
    return pixels, corners, text
