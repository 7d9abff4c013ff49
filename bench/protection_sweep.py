"""Cuts a security list and a setting-set file at every byte offset, in UTF-16 and in UTF-8, runs
`ravelo convert` with each cut, and judges each result with qpdf: no result may open without the
password of the set. Then runs the damaged settings of a list of cases, and prints both as Markdown.

Usage: [RAVELO=PROGRAM] python3 bench/protection_sweep.py [cuts|cases|all] [FOLDER]

PROGRAM (default: build/bin/ravelo) is the command to try. FOLDER (default: a new temporary one)
receives the files; each worker has its own RAVELO_HOME there. The files are written as the editor
and the dialog write them: keys in their order, CRLF line breaks, UTF-16LE with its mark or UTF-8.

A cut ends in one of these ways: "refused" (no result, status 1), "protected" (the result needs a
password: `qpdf --requires-password` says so), "gone" (the set itself is gone from the file, so the
command refuses the title: status 2), or "OPEN" (a result that opens without a password), which is
the fault that the sweep looks for. It prints each offset that gave "OPEN", with the text cut off
there.
"""

import itertools
import os
import subprocess
import sys
import tempfile
import threading
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # As with `python3 -B`: the clone keeps no compiled modules.
import pdf_objects  # noqa: E402

RAVELO = os.environ.get("RAVELO",
                        str(Path(__file__).resolve().parent.parent / "build/bin/ravelo"))
OPEN_PASSWORD = "user"
OWNER_PASSWORD = "owner"
WORKERS = 4


def security_list(level="2560", extra=""):
    """One item as the editor writes it: the title, the level that it presets, then what is typed."""
    return ("[General]\r\nCount=1\r\nCurrentSelection=1\r\n[Control 1]\r\nTitle=Secret\r\n"
            f"EncryptionLevel={level}\r\nOpenPassword={OPEN_PASSWORD}\r\n"
            f"OwnerPassword={OWNER_PASSWORD}\r\nPrintingAllowed=0\r\nChangesAllowed=0\r\n"
            f"bAllowContentCopyAndExtraction=0\r\n{extra}")


def set_section(folder, number, title, section, version="4"):
    """A set with every key, in the order in which the dialog writes them."""
    keys = [("Title", title), ("PDF VERSION", version), ("WMINI", ""), ("WMSECTION", "0"),
            ("WMBKGROUND", "0"), ("WMONFIRSTPG", "0"), ("WMOPACITY", "100"),
            ("SECURITYINI", str(folder / "security.ini")), ("SECURITYSECTION", section),
            ("FONTINI", ""), ("FONTSECTION", "1"), ("COMPRESSIONINI", ""),
            ("COMPRESSIONSECTION", "1"), ("MORROWPDF", "0"), ("TELVORIAMRC", "0"),
            ("TELVORIASEARCHABLE", "0"), ("TELVORIAGRAYSCALE", "0"),
            ("NotOptimizeForWebViewing", "0"), ("UseDocumentInfo", "0"),
            ("DocumentInfoIni", str(folder / f"Document{number}.ini")), ("WordSettingIni", "")]
    return f"[Control {number}]\r\n" + "".join(f"{key}={value}\r\n" for key, value in keys)


def set_file(folder, sets=("Secret",)):
    """[General] first, as in a file that began as a copy of the shipped one."""
    return (f"[General]\r\nCount={len(sets)}\r\n" +
            "".join(set_section(folder, number, title, "1" if title == "Secret" else "0")
                    for number, title in enumerate(sets, 1)))


def write_pdf(path):
    """One page of text."""
    pdf_objects.write_objects(path, [
        b"<</Type/Catalog/Pages 2 0 R>>", b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
        b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R"
        b"/Resources<</Font<</F1<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>>>>>",
        b"<</Length 37>>\nstream\nBT /F1 24 Tf 72 700 Td (secret) Tj ET\nendstream"])


def encode(text, utf16):
    return b"\xff\xfe" + text.encode("utf-16-le") if utf16 else text.encode("utf-8")


def judge(folder, source="in.pdf"):
    """How one run of the set "Secret" ended, and what qpdf says of its result."""
    result = folder / "out" / Path(source).with_suffix(".pdf").name
    result.unlink(missing_ok=True)
    command = [RAVELO, "convert", str(folder / source), "-o", str(folder / "out"), "--overwrite",
               "--sets", str(folder / "sets.ini"), "--set", "Secret"]
    run = subprocess.run(command, capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, RAVELO_HOME=str(folder / "home")))
    if not result.exists():
        return ("gone" if run.returncode == 2 else "refused"), run, None
    needs = subprocess.run(["qpdf", "--requires-password", str(result)]).returncode
    shown = subprocess.run(["qpdf", f"--password={OWNER_PASSWORD}", "--show-encryption",
                            str(result)], capture_output=True, text=True).stdout
    return ("protected" if needs == 0 else "OPEN"), run, shown


FOLDER = None


def task_folder(worker):
    """A folder of its own for each worker, with the source, the set's lists and its files."""
    folder = FOLDER / f"worker-{worker:03}"  # Of one length, so that the files are too.
    if not (folder / "in.pdf").exists():
        (folder / "out").mkdir(parents=True, exist_ok=True)
        write_pdf(folder / "in.pdf")
        for number in (1, 2):
            (folder / f"Document{number}.ini").write_bytes(b"\xff\xfe")
    return folder


WORKER = threading.local()
NEXT_WORKER = itertools.count()


def cut_once(task):
    """Writes one cut, and the whole of the other file, in the folder of this thread."""
    size, name, whole, other, other_name = task
    if not hasattr(WORKER, "number"):
        WORKER.number = next(NEXT_WORKER)
    folder = task_folder(WORKER.number)
    (folder / other_name).write_bytes(other(folder))
    (folder / name).write_bytes(whole(folder)[:size])
    return size, judge(folder)[0]


def sweep(title, name, whole, other, other_name):
    """Every cut of the file `name`, whose bytes `whole` gives for a folder."""
    size = len(whole(task_folder(0)))
    tasks = [(cut, name, whole, other, other_name) for cut in range(size + 1)]
    with ThreadPoolExecutor(WORKERS) as pool:
        verdicts = dict(pool.map(cut_once, tasks))
    counts = Counter(verdicts.values())
    print(f"| {title} | {size + 1} | {counts['refused']} | {counts['protected']} | "
          f"{counts['gone']} | {counts['OPEN']} |")
    data = whole(task_folder(0))
    return [(title, cut, data) for cut, verdict in sorted(verdicts.items()) if verdict == "OPEN"]


def cuts():
    print("| file cut | cuts | refused | protected | set gone | OPEN |")
    print("|---|---|---|---|---|---|")
    opened = []
    for utf16 in (True, False):
        encoding = "UTF-16" if utf16 else "UTF-8"
        listed = lambda folder, utf16=utf16: encode(security_list(), utf16)
        opened += sweep(f"security list, {encoding}", "security.ini", listed,
                        lambda folder, utf16=utf16: encode(set_file(folder), utf16), "sets.ini")
        for sets in (("Secret",), ("Plain", "Secret")):
            opened += sweep(f"set file of {' and '.join(sets)}, {encoding}", "sets.ini",
                            lambda folder, utf16=utf16, sets=sets: encode(set_file(folder, sets),
                                                                          utf16),
                            listed, "security.ini")
    print()
    for title, cut, data in opened:
        text = data[:cut].decode("utf-16-le" if data.startswith(b"\xff\xfe") else "utf-8",
                                 "replace")
        print(f"- OPEN: {title}, cut at byte {cut}, after {text[-32:]!r}")


# Each case: a title, the security list, the set's keys, and what a sound run gives.
CASES = [
    ("1. level, then a cut", "[General]\r\nCount=1\r\n[Control 1]\r\nTitle=Secret\r\n"
     "EncryptionLevel=2560\r\n", {}),
    ("2. set cut after SECURITYINI", None, {"cut": "SECURITYSECTION"}),
    ("2. SECURITYSECTION=x", None, {"section": "x"}),
    ("3. PDF VERSION=-7", None, {"version": "-7"}),
    ("3. PDF VERSION=-100", None, {"version": "-100"}),
    ("3. PDF VERSION=-2", None, {"version": "-2"}),
    ("3. PDF VERSION=-1, PDF/A-1b: open, and said so", None, {"version": "-1"}),
    ("4. EncryptionLevel=7", security_list("7"), {}),
    ("4. EncryptionLevel=2561", security_list("2561"), {}),
    ("4. EncryptionLevel=-1", security_list("-1"), {}),
    ("4. EncryptionLevel=AES-256", security_list("AES-256"), {}),
    ("4. EncryptionLevel=0x500", security_list("0x500"), {}),
    ("5. OpenPassword=NUL secret", "[General]\r\nCount=1\r\n[Control 1]\r\nTitle=Secret\r\n"
     "EncryptionLevel=2560\r\nOpenPassword=\0secret\r\n", {}),
    ("5. OpenPassword=ab NUL cdefgh", "[General]\r\nCount=1\r\n[Control 1]\r\nTitle=Secret\r\n"
     "EncryptionLevel=2560\r\nOpenPassword=ab\0cdefgh\r\n", {}),
    ("sound item, AES-256", security_list(), {}),
    ("sound item, RC4-40", security_list("40", "bAllowPrint=0\r\n"), {}),
]


def encryption_summary(shown):
    if shown is None:
        return "no result"
    lines = [line.strip() for line in shown.splitlines()]
    if any("not encrypted" in line for line in lines):
        return "not encrypted"
    wanted = [line for line in lines if line.startswith(("R =", "P =", "print high", "extract for"))]
    return ", ".join(wanted)


def cases():
    folder = task_folder(0)
    print("| case | status | result | qpdf --requires-password | qpdf --show-encryption | reason |")
    print("|---|---|---|---|---|---|")
    for title, listed, keys in CASES:
        (folder / "security.ini").write_bytes(
            encode(listed if listed is not None else security_list(), True))
        text = "[General]\r\nCount=1\r\n" + set_section(folder, 1, "Secret",
                                                          keys.get("section", "1"),
                                                          keys.get("version", "4"))
        if "cut" in keys:
            text = text[:text.index(keys["cut"])]
        (folder / "sets.ini").write_bytes(encode(text, False))
        verdict, run, shown = judge(folder)
        needs = {"protected": "needs one", "OPEN": "NEEDS NONE"}.get(verdict, "-")
        reason = " / ".join(line.split(": ", 3)[-1] for line in run.stderr.splitlines()
                            if "Could not" in line or "without" in line)
        reason = reason.replace(str(folder) + "/", "")[:150]
        print(f"| {title} | {run.returncode} | {verdict} | {needs} | "
              f"{encryption_summary(shown)} | {reason} |")


def main():
    global FOLDER
    what = sys.argv[1] if len(sys.argv) > 1 else "all"
    FOLDER = Path(sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="ravelo-sweep-"))
    if what in ("cases", "all"):
        cases()
        print()
    if what in ("cuts", "all"):
        cuts()


if __name__ == "__main__":
    main()
