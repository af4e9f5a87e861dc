#!/usr/bin/python3
"""What a screen reader finds in Vaultmere's windows, read through AT-SPI, and a whole run by
real key events. Started by scripts/accessibility-check.sh inside a virtual X server and a
private session bus; needs python3-pyatspi and xdotool.

usage: accessibility_check.py BUILD-FOLDER LANGUAGE-FOLDER SCRATCH-FOLDER

Checks, for the main window in German and (after a switch through the language menu by keys)
in English, and for both self-extracting programs:
  - every button, box, field, slider, bar, list and link of every page and panel has a name,
    and no label takes the keyboard focus unless a screen reader can press it;
  - every caption of the language file is the name of a control, every hint a description;
  - Tab reaches every control in view and comes back to where it started;
  - every box of an exclusive group (the wizards' modes, the settings' groups), switched by its
    Toggle action as an assistive technology does, is then the only one checked;
  - one encryption (copies, to a folder) and one decryption (copies), and a self-decrypting
    program's decryption, by key events alone, with the files checked on disk.
Prints each finding; exits 1 when there is one.
"""

import os
import subprocess
import sys
import time

import pyatspi

CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "password text",
    "entry", "slider", "spin button", "progress bar", "tree", "table", "list", "link",
    "combo box", "menu item", "check menu item", "page tab",
}
# Captions that are no control of their own: painted inside the empty list.
PAINTED_CAPTIONS = {"LabelEncryptionFilesEmpty", "LabelDecryptionFilesEmpty"}

faults = []


def fault(text):
    faults.append(text)
    print("FAULT:", text, flush=True)


def report():
    """Prints how many findings there were; the exit status: 1 when there was one."""
    print(f"{len(faults)} finding(s)" if faults else "no findings")
    return 1 if faults else 0


def note(text):
    print("  " + text, flush=True)


# ---- AT-SPI ------------------------------------------------------------------------------

def find_app(process, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid:
                return app
        time.sleep(0.3)
    raise SystemExit("the program did not appear on the accessibility bus")


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def state(node, which):
    return node.getState().contains(which)


def label_text(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def actions(node):
    try:
        action = node.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        return []


def focused(app):
    hits = [n for n in nodes(app)
            if state(n, pyatspi.STATE_FOCUSED) and state(n, pyatspi.STATE_SHOWING)]
    # A list's current row keeps its focused state: the widget itself counts first.
    widgets = [n for n in hits if n.getRoleName() != "table cell"]
    return (widgets or hits or [None])[-1]


def describe(node):
    return "nothing" if node is None else f"{node.getRoleName()} '{node.name}'"


def wait_for(condition, what, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.3)
    fault(f"timed out waiting for {what}")
    return False


# ---- Keys --------------------------------------------------------------------------------

def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)
    time.sleep(0.4)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
    time.sleep(0.3)


def focus_window(process):
    ids = subprocess.run(["xdotool", "search", "--pid", str(process.pid)],
                         capture_output=True, text=True).stdout.split()
    for wid in ids:
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        if "IsViewable" in info:
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False)
            time.sleep(0.4)
            return
    raise SystemExit("no window to give the keyboard to")


def tab_to(app, name, role=None, limit=40):
    """Presses Tab until the control called `name` has the focus."""
    for _ in range(limit):
        now = focused(app)
        if now is not None and now.name == name and (role is None or now.getRoleName() == role):
            return True
        key("Tab")
    fault(f"Tab never reaches '{name}'")
    return False


def choose_copies(app, box, folder):
    """Checks the copies mode `box`, types `folder` into its field and goes on by Enter."""
    tab_to(app, box, "check box")
    key("space")
    key("Tab")
    key("ctrl+a")
    type_text(folder + "/")
    key("Return")


# ---- Checks ------------------------------------------------------------------------------

def check_exclusive_boxes(app, names, where):
    """Switches each box of an exclusive group by its Toggle action, as an assistive technology
    does (no click): afterwards exactly that box is checked, also when it was checked already.
    Ends with the first box checked again."""
    def box(name):
        hits = [n for n in nodes(app) if n.name == name and n.getRoleName() == "check box" and
                state(n, pyatspi.STATE_SHOWING)]
        return hits[0] if hits else None

    for name in list(names) + [names[0]]:
        node = box(name)
        if node is None:
            fault(f"{where}: no check box '{name}'")
            return
        action = node.queryAction()
        toggle = [i for i in range(action.nActions) if action.getName(i).lower() == "toggle"]
        if not toggle:
            fault(f"{where}: '{name}' has no Toggle action ({', '.join(actions(node))})")
            return
        for _ in range(2):
            action.doAction(toggle[0])
            time.sleep(0.3)
            on = [n for n in names if box(n) is not None and state(box(n), pyatspi.STATE_CHECKED)]
            if on != [name]:
                fault(f"{where}: toggling '{name}' leaves {on or 'none'} checked")
                return
    note(f"{where}: {len(names)} exclusive boxes each switched alone by their Toggle action")

def check_names(app, where):
    controls = 0
    for node in nodes(app):
        role = node.getRoleName()
        if role in CONTROL_ROLES:
            controls += 1
            if not node.name.strip():
                fault(f"{where}: a {role} without a name (description '{node.description}')")
        elif role == "label" and state(node, pyatspi.STATE_FOCUSABLE):
            if "press" not in actions(node):
                fault(f"{where}: label '{node.name}' takes the focus but cannot be pressed")
        elif role == "label":
            text = label_text(node)
            if text is not None and node.name and text.strip() != node.name.strip():
                fault(f"{where}: label shows '{text}' but is called '{node.name}'")
    note(f"{where}: {controls} controls, each with a name")


def form_texts(language_folder, code):
    texts = {}
    section = None
    with open(os.path.join(language_folder, code + ".ini"), encoding="utf-8") as ini:
        for line in ini:
            line = line.rstrip("\n")
            if line.startswith("["):
                section = line.strip("[]")
            elif section == "Form" and "=" in line and not line.startswith("#"):
                key_, value = line.split("=", 1)
                texts[key_] = value.replace("\\s", " ")
    return texts


def check_texts(app, language_folder, code, where):
    names = set()
    descriptions = set()
    for node in nodes(app):
        names.add(node.name.strip())
        descriptions.add(node.description.strip())
    spoken = lambda s: s.replace("&", "").strip()
    checked = 0
    for key_, value in form_texts(language_folder, code).items():
        control, prop = key_.split(".", 1)
        if control in PAINTED_CAPTIONS or not value:
            continue
        if prop == "Caption":
            checked += 1
            if spoken(value) not in names and spoken(value).rstrip(":") not in names:
                fault(f"{where}: no control is called '{value}' ({key_})")
        elif prop == "Hint":
            checked += 1
            if value.strip() not in descriptions:
                fault(f"{where}: no control has the description '{value}' ({key_})")
    note(f"{where}: {checked} captions and hints of {code}.ini found")


def check_tab_cycle(app, where):
    """Tab from the focused control must visit every control in view and come back."""
    start = focused(app)
    if start is None:
        fault(f"{where}: nothing has the keyboard focus")
        return
    reachable = {(n.getRoleName(), n.name) for n in nodes(app)
                 if state(n, pyatspi.STATE_FOCUSABLE) and state(n, pyatspi.STATE_SHOWING)
                 and state(n, pyatspi.STATE_ENABLED) and n.getRoleName() != "table cell"}
    order = []
    for _ in range(60):
        key("Tab")
        now = focused(app)
        if now is None:
            fault(f"{where}: Tab after {describe(order[-1] if order else start)} loses the focus")
            return
        if (now.getRoleName(), now.name) == (start.getRoleName(), start.name):
            break
        order.append(now)
    else:
        fault(f"{where}: Tab never comes back to {describe(start)}")
    visited = {(n.getRoleName(), n.name) for n in order} | {(start.getRoleName(), start.name)}
    for role, name in sorted(reachable - visited):
        # The picture buttons of the header are reached through the window manager's keys.
        if name in ("Schließen", "Close", "Minimieren", "Minimize"):
            continue
        fault(f"{where}: Tab never reaches the {role} '{name}'")
    note(f"{where}: Tab order " + " > ".join(n.name for n in [start] + order))


# ---- Programs ----------------------------------------------------------------------------

def start(program, args, env):
    process = subprocess.Popen([program, *args], env=env)
    app = find_app(process)
    time.sleep(1.0)
    focus_window(process)
    return process, app


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main_window(build, language_folder, env):
    home = env["HOME"]
    docs = os.path.join(home, "docs")
    out = os.path.join(home, "out")
    back = os.path.join(home, "back")
    for folder in (docs, out, back):
        os.makedirs(folder, exist_ok=True)
    for name, text in (("a.txt", "alpha"), ("b.txt", "beta")):
        with open(os.path.join(docs, name), "w", encoding="utf-8") as f:
            f.write(text)
    vaultmere = os.path.join(build, "bin", "vaultmere")

    process, app = start(vaultmere, [os.path.join(docs, "a.txt"), os.path.join(docs, "b.txt")], env)
    try:
        check_names(app, "main window (de)")
        check_texts(app, language_folder, "de", "main window (de)")
        check_tab_cycle(app, "encryption page 1 (de)")

        # The language menu by keys: tile, Space, the English item, Enter.
        tab_to(app, "Sprache wählen DE")
        key("space")
        key("Down", "Down")  # the menu lists DE, EN
        key("Return")
        wait_for(lambda: any(n.name == "Choose language EN" for n in nodes(app)),
                 "the English tile")
        check_names(app, "main window (en)")
        check_texts(app, language_folder, "en", "main window (en)")

        # Encryption, copies to a folder.
        tab_to(app, "Next", "push button")
        key("Return")
        wait_for(lambda: describe(focused(app)).startswith("check box 'Encrypt the original"),
                 "step 2")
        check_tab_cycle(app, "encryption page 2 (en)")
        check_exclusive_boxes(app, ["Encrypt the original files", "Create encrypted copies",
                                    "Create an encrypted archive"], "encryption modes (en)")
        choose_copies(app, "Create encrypted copies", out)
        wait_for(lambda: describe(focused(app)) == "password text 'Password'", "step 3")
        check_tab_cycle(app, "encryption page 3 (en)")
        type_text("Key!board1")
        key("Tab")
        type_text("Key!board1")
        key("Return")
        wait_for(lambda: os.path.exists(os.path.join(out, "b.txt.vma")) and
                 any(n.name == "Close" and n.getRoleName() == "push button" and
                     state(n, pyatspi.STATE_SHOWING) and state(n, pyatspi.STATE_FOCUSABLE)
                     for n in nodes(app)), "the end of the encryption")
        for name in ("a.txt", "b.txt"):
            if not os.path.exists(os.path.join(out, name + ".vma")):
                fault(f"encryption by keys wrote no {name}.vma")
            if not os.path.exists(os.path.join(docs, name)):
                fault(f"encryption into copies removed the original {name}")
        note("encryption by keys: " + ", ".join(sorted(os.listdir(out))))
    finally:
        stop(process)

    # Decryption of the copies into another folder, in English (the language was stored).
    containers = [os.path.join(out, n) for n in sorted(os.listdir(out)) if n.endswith(".vma")]
    process, app = start(vaultmere, ["--decrypt", *containers], env)
    try:
        wait_for(lambda: describe(focused(app)).startswith("tree 'Files to decrypt'"),
                 "the decryption list")
        check_tab_cycle(app, "decryption page 1 (en)")
        key("Return")
        wait_for(lambda: describe(focused(app)).startswith("check box 'Decrypt the original"),
                 "decryption step 2")
        check_tab_cycle(app, "decryption page 2 (en)")
        check_exclusive_boxes(app, ["Decrypt the original files",
                                    "Decrypt copies of the files"], "decryption modes (en)")
        choose_copies(app, "Decrypt copies of the files", back)
        wait_for(lambda: describe(focused(app)) == "password text 'Password'",
                 "decryption step 3")
        check_tab_cycle(app, "decryption page 3 (en)")
        type_text("Key!board1")
        tab_to(app, "Open the decrypted files", "check box")
        key("space")  # nothing to open in this session
        key("Return")
        wait_for(lambda: os.path.exists(os.path.join(back, "b.txt")), "the decryption")
        time.sleep(1.0)
        for name, text in (("a.txt", "alpha"), ("b.txt", "beta")):
            path = os.path.join(back, name)
            if not os.path.exists(path) or read(path) != text:
                fault(f"decryption by keys did not restore {name}")
        note("decryption by keys: " + ", ".join(sorted(os.listdir(back))))

        # The panels: each opens by keys, Escape leaves it.
        for label, title in (("Options", "Options"), ("Update", "Update wizard"),
                             ("Info", "About")):
            tab_to(app, label, "link")
            key("Return")
            shown = lambda: any(n.name == title and n.getRoleName() == "label" and
                                state(n, pyatspi.STATE_SHOWING) for n in nodes(app))
            wait_for(shown, f"the {label} panel")
            check_tab_cycle(app, f"{label} panel (en)")
            if label == "Options":
                for group in (["ZLib", "BZip", "PPM", "none"],
                              ["German standard", "DoD 5220.22-M", "Gutmann standard"],
                              ["Format 1", "Format 2 (authenticated)"]):
                    check_exclusive_boxes(app, group, f"settings '{group[0]}' group (en)")
            key("Escape")
            time.sleep(0.5)
            if shown():
                fault(f"Escape does not close the {label} panel")
    finally:
        stop(process)


def stubs(build, scratch, env):
    cli = os.path.join(build, "bin", "vaultmere-cli")
    folder = os.path.join(scratch, "stubs")
    os.makedirs(os.path.join(folder, "in"), exist_ok=True)
    os.makedirs(os.path.join(folder, "dest"), exist_ok=True)
    for name, text in (("x.txt", "secret x"), ("y.txt", "secret y")):
        with open(os.path.join(folder, "in", name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(folder, "pw"), "w", encoding="utf-8") as f:
        f.write("pw\n")
    run = lambda *args: subprocess.run([cli, *args], check=True, capture_output=True, env=env)
    run("encrypt", "--mode", "copies", "--output-dir", os.path.join(folder, "out"), "--sfx",
        "--yes", "--password-file", os.path.join(folder, "pw"), os.path.join(folder, "in", "x.txt"))
    run("encrypt", "--mode", "archive", "--archive", os.path.join(folder, "bundle.run"), "--yes",
        "--password-file", os.path.join(folder, "pw"), os.path.join(folder, "in", "x.txt"),
        os.path.join(folder, "in", "y.txt"))

    for code, lang in (("de", "de_DE.UTF-8"), ("en", "en_US.UTF-8")):
        stub_env = dict(env, LANG=lang)
        process, app = start(os.path.join(folder, "out", "x.txt.run"), [], stub_env)
        try:
            check_names(app, f"self-decrypting program ({code})")
            type_text("pw")
            check_tab_cycle(app, f"self-decrypting program ({code})")
            if code == "en":
                key("Tab")
                key("ctrl+a")
                dest = os.path.join(folder, "dest")
                type_text(dest)
                tab_to(app, "Open decrypted file with linked program", "check box")
                key("space")
                tab_to(app, "Decrypt", "push button")
                key("Return")
                target = os.path.join(dest, "x.txt")
                wait_for(lambda: os.path.exists(target) and read(target) == "secret x",
                         "the self-decrypting program's file")
                note("self-decrypting program by keys: " + ", ".join(os.listdir(dest)))
        finally:
            stop(process)

        process, app = start(os.path.join(folder, "bundle.run"), [], stub_env)
        try:
            check_names(app, f"archive program ({code})")
            type_text("pw")
            key("Return")
            wait_for(lambda: describe(focused(app)).startswith("tree"), "the archive listing")
            check_names(app, f"archive listing ({code})")
            check_tab_cycle(app, f"archive listing ({code})")
        finally:
            stop(process)


def main():
    build, language_folder, scratch = sys.argv[1:4]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    main_window(build, language_folder, env)
    stubs(build, scratch, env)
    return report()


if __name__ == "__main__":
    sys.exit(main())
