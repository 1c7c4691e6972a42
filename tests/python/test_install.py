"""`cmake --install` puts the module under the prefix's lib/python3/dist-packages, where the
interpreter it was built for imports it."""

import os
import pathlib
import subprocess
import sys
import sysconfig

import pytest


def test_the_installed_module_imports_from_the_prefix(tmp_path):
    build, cmake = os.environ.get("VANESIM_BUILD_DIR"), os.environ.get("VANESIM_CMAKE")
    if not build or not cmake:
        pytest.skip("VANESIM_BUILD_DIR and VANESIM_CMAKE name no build")
    prefix = tmp_path / "prefix"
    subprocess.run([cmake, "--install", build, "--prefix", str(prefix), "--component", "python"], check=True,
                   capture_output=True)
    site = prefix / "lib" / "python3" / "dist-packages"
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    assert sorted(p.name for p in site.iterdir()) == ["_vanesim_tune" + suffix, "vanesim" + suffix]
    assert sorted(p.name for p in (prefix / "share" / "doc" / "python3-vanesim").iterdir()) == ["changelog.gz",
                                                                                                 "copyright"]
    environment = {**os.environ, "PYTHONPATH": str(site)}
    done = subprocess.run([sys.executable, "-c", "import vanesim; p = vanesim.Panel(); p.step(10); "
                           "vanesim.tune('tune EdSpeed 1 3\\nminimize rms_error\\nbudget 8\\nstep 20\\n'); "
                           "print(vanesim.__file__, p['EdTime'])"], env=environment, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    file, time = done.stdout.split()
    assert pathlib.Path(file).parent == site and time == "1.000"
