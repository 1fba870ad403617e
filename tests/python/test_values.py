"""What a read gives travels: Symbols and ReadResults pickle, copy, compare
and hash; a repr evaluates to an equal value; a read without a symbol says
why; the keywords are the read library's option table."""

import copy
import inspect
import pickle

import numpy
import pytest

import dorvane
from dorvane import Point, ReadResult, StructuredAppend, Symbol  # noqa: F401 (names of the reprs evaluated)


@pytest.fixture
def symbols(rendered):
    pixels, _, text = rendered
    result = dorvane.read(pixels)
    assert [s.text for s in result] == [text]
    return result


def test_symbols_pickle_copy_and_compare(symbols):
    again = pickle.loads(pickle.dumps(symbols))
    assert again == symbols and type(again) is ReadResult
    assert again.attempt == symbols.attempt and again.width == symbols.width
    assert copy.deepcopy(symbols) == symbols and copy.copy(symbols[0]) == symbols[0]
    assert hash(again[0]) == hash(symbols[0]) and len({again[0], symbols[0]}) == 1
    assert eval(repr(symbols[0])) == symbols[0]
    assert eval(repr(symbols)) == symbols


def test_the_same_picture_read_twice_gives_equal_symbols(rendered):
    pixels, _, _ = rendered
    first, second = dorvane.read(pixels), dorvane.read(pixels.copy())
    # The read time differs; it is not part of what was read.
    assert first == second and first[0].read_time >= 0


def test_symbols_differ_by_what_was_read(symbols):
    moved = dataclass_replace(symbols[0], corners=tuple(Point(x + 1, y) for x, y in symbols[0].corners))
    assert moved != symbols[0]
    assert dataclass_replace(symbols[0], text="other") != symbols[0]


def dataclass_replace(symbol, **changes):
    import dataclasses

    return dataclasses.replace(symbol, **changes)


def test_corners_are_points_and_tuples(symbols):
    corner = symbols[0].corners[1]
    assert isinstance(corner, Point) and corner == (corner.x, corner.y)


def test_a_read_without_a_symbol_says_why():
    result = dorvane.read(numpy.full((120, 160), 200, numpy.uint8))
    assert result == [] and isinstance(result, ReadResult)
    assert result.failure and result.width == 160 and result.height == 120 and result.attempts >= 1
    again = eval(repr(result))
    assert again == [] and again.failure == result.failure


def test_reads_without_error_correction_say_whether_anything_confirmed_them(rendered):
    pixels, _, text = rendered
    # A clean symbol read without error correction: no codeword needed it, so
    # the text stands verified; with errors it would not.
    (symbol,) = dorvane.read(pixels, effort=0, no_ecc=True)
    assert symbol.text == text and symbol.verified == (symbol.error_count == 0)
    damaged = pixels.copy()
    damaged[40:60, 50:70] = 255 - damaged[40:60, 50:70]
    (symbol,) = dorvane.read(damaged, effort=0, no_ecc=True)
    assert symbol.text == text and symbol.error_count > 0
    assert not symbol.verified and "without error correction" in symbol.checked


def test_max_symbols_and_read_symbol(tmp_path, rendered):
    pixels, _, text = rendered
    picture = numpy.hstack([pixels, pixels[:, ::-1].copy()])
    assert len(dorvane.read(picture, max_symbols=1)) == 1
    assert dorvane.read_symbol(pixels).text == text
    assert dorvane.read_symbol(numpy.full((80, 80), 255, numpy.uint8)) is None


def test_every_option_of_the_table_is_a_keyword_with_its_default():
    parameters = inspect.signature(dorvane.read).parameters
    for name, row in dorvane.OPTIONS.items():
        assert parameters[name].default == (bool(row["default"]) if row["flag"] else row["default"]), name
        assert name in dorvane.read.__doc__
    assert {"effort", "try_harder", "timeout", "module_size", "no_ecc", "mirror", "zoom"} <= set(dorvane.OPTIONS)


def test_version():
    assert dorvane.__version__.count(".") == 2


@pytest.mark.parametrize(
    "message, readable",
    [("0109506000134352" "17201231" "10ABC123", "(01)09506000134352(17)201231(10)ABC123"),
     ("10ABC\x1d17201231", "(10)ABC(17)201231"),
     ("Hello", None)],
)
def test_gs1_human_readable_text_comes_from_the_read_library(message, readable):
    from dorvane import _dorvane

    assert _dorvane.gs1_hri(message) == readable
