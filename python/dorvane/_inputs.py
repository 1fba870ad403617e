"""The files dmread reads for its FILE and DIR arguments, in its order, without
Qt: files as given, folders as their image files (by the name's suffix)
sorted by the bytes of their names, and with recursion their subfolders,
sorted too, after the files. A folder reached twice through links is listed
once. Paths stay bytes: a name that is not UTF-8 is read like any other."""

from __future__ import annotations

import errno
import os
import stat
from typing import List, Sequence, Set, Tuple

# The suffixes of the formats dmread's image readers (Qt's, with Debian's
# qt6-image-formats-plugins) decode; compared without regard to letter case.
IMAGE_SUFFIXES = frozenset(
    b"bmp cur gif icns ico jpeg jpg mng pbm pgm png ppm tga tif tiff wbmp webp xbm xpm".split()
)

Item = Tuple[bytes, str]    # (path, why the argument gives nothing to read, or "")

STANDARD_INPUT = b"-"


def is_image_name(name: bytes) -> bool:
    """True when the name ends in an image suffix (the part after its last dot)."""
    dot = name.rfind(b".")
    return dot >= 0 and name[dot + 1 :].lower() in IMAGE_SUFFIXES


def _listing_error(error: OSError) -> str:
    why = "permission denied" if error.errno in (errno.EACCES, errno.EPERM) else os.strerror(error.errno or 0)
    return "cannot list this folder: " + why


def _add_folder(folder: bytes, recursive: bool, items: List[Item], visited: Set[Tuple[int, int]]) -> None:
    try:
        status = os.stat(folder)
    except OSError:
        status = None
    if status is not None:
        key = (status.st_dev, status.st_ino)
        if key in visited:
            return
        visited.add(key)
    files: List[bytes] = []
    folders: List[bytes] = []
    try:
        with os.scandir(folder) as entries:
            for entry in entries:
                try:
                    is_folder = entry.is_dir()          # links to folders count as folders
                except OSError:
                    is_folder = False
                if is_folder:
                    folders.append(entry.name)
                elif is_image_name(entry.name):         # anything else the loader judges
                    files.append(entry.name)
    except OSError as error:
        # What is listed of an unreadable folder is not all of it: it fails as a whole.
        items.append((folder, _listing_error(error)))
        return
    for name in sorted(files):
        items.append((os.path.join(folder, name), ""))
    if recursive:
        for name in sorted(folders):
            _add_folder(os.path.join(folder, name), recursive, items, visited)


def expand_inputs(arguments: Sequence[bytes], recursive: bool = False) -> List[Item]:
    """The (path, error) items dmread reads for these arguments, in order."""
    items: List[Item] = []
    for argument in arguments:
        argument = os.fsencode(argument)
        try:
            is_folder = argument != STANDARD_INPUT and stat.S_ISDIR(os.stat(argument).st_mode)
        except (OSError, ValueError):
            is_folder = False
        if not is_folder:
            items.append((argument, ""))     # missing or not an image: the loader says why
            continue
        before = len(items)
        _add_folder(argument, recursive, items, set())
        if len(items) == before:
            items.append((argument, "no image files in this folder or below it" if recursive
                          else "no image files in this folder"))
    return items
