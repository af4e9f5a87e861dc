"""What the drivers that run vaultmere-cli over and over share: a private home, data and
temporary folder below their own root, and a password file."""
import os


def private_setup(root, password):
    """The environment for the runs, and the path of a password file holding `password`."""
    env = dict(os.environ)
    env.update(
        HOME=os.path.join(root, "home"),
        XDG_CONFIG_HOME=os.path.join(root, "home", "config"),
        XDG_DATA_HOME=os.path.join(root, "home", "data"),
        TMPDIR=os.path.join(root, "tmp"),
    )
    for name in ("home", "tmp"):
        os.makedirs(os.path.join(root, name), exist_ok=True)
    path = os.path.join(root, "password")
    with open(path, "wb") as f:
        f.write(password)
    return env, path
