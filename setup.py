"""Builds the extension dorvane._dorvane with the project's own CMake build
(the engine and the read library, no Qt) for pip and setuptools; the package
metadata is in pyproject.toml."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(
            ["cmake", "-S", str(SOURCE), "-B", str(build), *generator, "-DCMAKE_BUILD_TYPE=Release",
             "-DDORVANE_BUILD_PYTHON=ON", "-DDORVANE_BUILD_TESTS=OFF", "-DDORVANE_BUILD_BENCH=OFF",
             "-DDORVANE_BUILD_GUI=OFF", f"-DPython3_EXECUTABLE={sys.executable}"],
            check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(["cmake", "--build", str(build), "--target", "_dorvane", "-j", jobs], check=True)
        built = next((build / "python" / "dorvane").glob("_dorvane*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(ext_modules=[Extension("dorvane._dorvane", sources=[])], cmdclass={"build_ext": CMakeBuild})
