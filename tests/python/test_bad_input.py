"""Bad input to dorvane.read: each case raises a clear exception (the type and
the words a user needs), never a crash."""

import io

import numpy
import pytest
from PIL import Image

import dorvane
from conftest import EXAMPLES


def _closed_pillow_image():
    image = Image.open(EXAMPLES / "hello.png")
    image.close()
    return image


def _closed_file():
    f = open(EXAMPLES / "hello.png", "rb")
    f.close()
    return f


PICTURES = [
    ("zero-size", lambda: numpy.zeros((0, 0), numpy.uint8), ValueError, "empty"),
    ("no-columns", lambda: numpy.zeros((40, 0), numpy.uint8), ValueError, "empty"),
    ("no-rows-rgb", lambda: numpy.zeros((0, 40, 3), numpy.uint8), ValueError, "empty"),
    ("1x1", lambda: numpy.zeros((1, 1), numpy.uint8), ValueError, "1 x 1 pixels"),
    ("one-row", lambda: numpy.zeros((1, 300), numpy.uint8), ValueError, "300 x 1 pixels"),
    ("float32", lambda: numpy.zeros((50, 50), numpy.float32), TypeError, "uint8"),
    ("float64-rgb", lambda: numpy.zeros((50, 50, 3)), TypeError, "uint8"),
    ("bool", lambda: numpy.zeros((50, 50), bool), TypeError, "uint8"),
    ("uint16", lambda: numpy.zeros((50, 50), numpy.uint16), TypeError, "uint8"),
    ("1-d", lambda: numpy.zeros(2500, numpy.uint8), ValueError, "2-D"),
    ("4-d", lambda: numpy.zeros((5, 50, 50, 3), numpy.uint8), ValueError, "2-D"),
    ("two-channels", lambda: numpy.zeros((50, 50, 2), numpy.uint8), ValueError, r"3 \(RGB\) or 4 \(RGBA\)"),
    ("list", lambda: [[0, 255], [255, 0]], TypeError, "numpy array, a Pillow image, a path"),
    ("none", lambda: None, TypeError, "not NoneType"),
    ("closed-pillow-image", _closed_pillow_image, ValueError, "closed"),
    ("closed-file", _closed_file, ValueError, "closed"),
    ("bytes-of-no-image", lambda: io.BytesIO(b"\x89PNG"), ValueError, "not an image file"),
    ("text-file", lambda: io.StringIO("hello.png"), TypeError, "binary mode"),
    ("nul-in-path", lambda: str(EXAMPLES / "hello.png") + "\0.png", ValueError, "NUL"),
    ("uint16-says-how-to-scale", lambda: numpy.zeros((50, 50), numpy.uint16), TypeError, r"array >> 8"),
    ("float-says-both-ranges", lambda: numpy.zeros((50, 50)), TypeError, r"0\.0 to 1\.0.*0 to 255"),
    ("bool-says-levels", lambda: numpy.zeros((50, 50), bool), TypeError, r"astype\(numpy.uint8\) \* 255"),
]


@pytest.mark.parametrize("make, error, words", [p[1:] for p in PICTURES], ids=[p[0] for p in PICTURES])
def test_bad_pictures_raise_clear_errors(make, error, words):
    with pytest.raises(error, match=words):
        dorvane.read(make())


def test_files_that_cannot_be_read_raise_clear_errors(tmp_path):
    with pytest.raises(FileNotFoundError, match="no such file"):
        dorvane.read(tmp_path / "missing.png")
    text = tmp_path / "notes.png"
    text.write_text("not a picture")
    with pytest.raises(ValueError, match="notes.png: "):
        dorvane.read(text)
    empty = tmp_path / "empty.jpg"
    empty.write_bytes(b"")
    with pytest.raises(ValueError, match="empty.jpg: "):
        dorvane.read(str(empty))
    with pytest.raises(IsADirectoryError, match="is a directory"):
        dorvane.read(tmp_path)
    cut = tmp_path / "cut.png"
    cut.write_bytes((EXAMPLES / "hello.png").read_bytes()[:300])
    with pytest.raises(ValueError, match="cut.png: truncated PNG file"):
        dorvane.read(cut)
    tiny = tmp_path / "tiny.png"
    Image.new("L", (1, 1)).save(tiny)
    with pytest.raises(ValueError, match="1 x 1 pixels"):
        dorvane.read(tiny)


GREY = numpy.full((60, 80), 255, numpy.uint8)

OPTIONS = [
    (dict(effort=3), "effort"),
    (dict(effort=-1), "effort"),
    (dict(timeout_ms=-5), "timeout"),
    (dict(timeout=-5), "timeout: value -5 is outside its range, 0 to"),
    (dict(edge_threshold=256), "edge_threshold"),
    (dict(module_size=1), "module_size"),
    (dict(module_size=101), "module_size"),
    (dict(rows=12), "rows=12, columns=0: no Data Matrix symbol has this size"),
    (dict(rows=7, columns=7), "no Data Matrix symbol has this size"),
    (dict(max_symbols=0), "max_symbols"),
    (dict(roi=(0, 0, 81, 60)), "inside the 80 x 60 picture"),
    (dict(roi=(-1, 0, 10, 10)), "inside"),
    (dict(roi=(10, 10, 10, 20)), "inside"),
    (dict(roi=(10, 30, 20, 20)), "inside"),
]


@pytest.mark.parametrize("options, words", OPTIONS, ids=lambda o: str(o))
def test_bad_options_raise_value_errors(options, words):
    with pytest.raises(ValueError, match=words):
        dorvane.read(GREY, **options)
    # A file's picture (164 x 164) is checked the same way, against its own size.
    if "roi" in options:
        left, top, right, bottom = options["roi"]
        options = dict(roi=(left, top, right + 84 if right > 80 else right, bottom))
        words = words.replace("80 x 60", "164 x 164")
    with pytest.raises(ValueError, match=words):
        dorvane.read(EXAMPLES / "hello.png", **options)


def test_wrong_option_types_raise_type_errors():
    with pytest.raises(TypeError):
        dorvane.read(GREY, effort="best")
    with pytest.raises(TypeError):
        dorvane.read(GREY, roi=(1, 2, 3))
    with pytest.raises(TypeError):
        dorvane.read(GREY, 2)   # options are keywords
    with pytest.raises(TypeError, match="the reader options are: effort"):
        dorvane.read(GREY, efort=1)
    with pytest.raises(TypeError, match="True or False"):
        dorvane.read(GREY, mirror=1)
