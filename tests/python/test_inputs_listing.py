"""dorvane.batch lists files as dmread does, without Qt: the same files, in
the same order, from the same arguments (suffixes in any letter case, names
that are not UTF-8, subfolders, links, missing paths, empty folders)."""

import base64
import json
import os
import subprocess

import pytest

from conftest import _tool
from dorvane import _inputs
import dorvane.batch

# Every suffix dmread reads, and some it leaves out.
SUFFIXES = sorted(s.decode() for s in _inputs.IMAGE_SUFFIXES) + ["PNG", "Jpg", "txt", "png~", "pdf", "svg", ""]


def _dmread_files(arguments, recursive):
    # Reading a file that is no picture is quick: only the names matter here.
    result = subprocess.run([_tool("DMREAD"), "--json", "--no-progress", "-j", "1",
                             *(["--recursive"] if recursive else []), *arguments], capture_output=True)
    records = [json.loads(line) for line in result.stdout.decode().splitlines()]
    return [base64.b64decode(r["file_base64"]) if "file_base64" in r else r["file"].encode() for r in records]


@pytest.fixture(scope="module")
def tree(tmp_path_factory):
    root = tmp_path_factory.mktemp("tree")
    (root / "sub" / "deeper").mkdir(parents=True)
    (root / "b-sub").mkdir()
    (root / "empty").mkdir()
    for i, suffix in enumerate(SUFFIXES):
        folder = [root, root / "sub", root / "sub" / "deeper", root / "b-sub"][i % 4]
        (folder / (f"f{i:02d}.{suffix}" if suffix else f"f{i:02d}")).write_bytes(b"not a picture")
    (root / "Zeta.png").write_bytes(b"x")
    (root / "alpha.png").write_bytes(b"x")
    (root / ".hidden.png").write_bytes(b"x")
    os.symlink(root / "sub", root / "link-to-sub")
    os.symlink(root / "nowhere.png", root / "dead-link.png")
    open(os.path.join(os.fsencode(root), b"r\xe9sum\xe9.png"), "wb").write(b"x")
    return root


@pytest.mark.parametrize("recursive", [False, True], ids=["flat", "recursive"])
def test_the_listing_is_dmreads(tree, recursive):
    arguments = [str(tree), str(tree / "missing.png"), str(tree / "empty"), str(tree / "sub" / "f01.bmp")]
    ours = [path for path, _, _ in dorvane.batch.expand(arguments, recursive)]
    assert ours == _dmread_files(arguments, recursive)
    assert len(ours) > 10
