"""Runs a one-page PDF whose content inflates a thousandfold through sets that ask for gray,
searchable and MRC output, and prints what each took, as a Markdown table.

Usage: [RAVELO=PROGRAM] python3 bench/content_bomb.py [FOLDER] [MEGABYTES]

PROGRAM (default: build/bin/ravelo) is the command to try. FOLDER (default: a new temporary one)
receives the PDF, the sets and the results; MEGABYTES (default 1024) is how far the content
inflates. Each run has its own RAVELO_HOME there. A run passes when no process took more than 1 GB,
the command ended with 0 or 1 and said why in the second case, every result passes `qpdf --check`,
and neither a file in Ravelo's temporary folder nor a process is left.
"""

import os
import subprocess
import sys
import tempfile
import time
import zlib
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # As with `python3 -B`: the clone keeps no compiled modules.
import pdf_objects  # noqa: E402

RAVELO = os.environ.get("RAVELO",
                        str(Path(__file__).resolve().parent.parent / "build/bin/ravelo"))
LINE = b"0 0 m 1 1 l S\n"
MOST_KILOBYTES = 1 << 20
SETS = {"Gray": "TELVORIAGRAYSCALE", "Searchable": "TELVORIASEARCHABLE", "MRC": "TELVORIAMRC"}


def write_bomb(path, megabytes):
    """One page whose content is `megabytes` of strokes, compressed as tightly as zlib can."""
    compressor = zlib.compressobj(9)
    block = LINE * ((1 << 20) // len(LINE))
    data = b"".join(compressor.compress(block) for _ in range(megabytes * (1 << 20) // len(block)))
    data += compressor.flush()
    objects = [b"<</Type/Catalog/Pages 2 0 R>>",
               b"<</Type/Pages/Count 1/Kids[3 0 R]>>",
               b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R/Resources<<>>>>",
               b"<</Filter/FlateDecode/Length %d>>\nstream\n%s\nendstream" % (len(data), data)]
    pdf_objects.write_objects(path, objects)


def write_sets(path):
    sections = [f"[General]\r\nCount={len(SETS)}\r\n"]
    for number, (title, key) in enumerate(SETS.items(), 1):
        sections.append(f"[Control {number}]\r\nTitle={title}\r\n{key}=1\r\n")
    path.write_text("".join(sections), encoding="utf-8")


def leftovers(home):
    """Files under the temporary folder of RAVELO_HOME, and processes that still run from there."""
    files = [str(path) for path in (home / "tmp").rglob("*") if path.is_file()] \
        if (home / "tmp").exists() else []
    processes = subprocess.run(["ps", "-eo", "args"], capture_output=True, text=True).stdout
    return files + [line for line in processes.splitlines() if str(home) in line]


def measured(command, env):
    """Runs the command, and gives its exit status, what it said on stderr, its seconds, and the
    largest resident size in kilobytes of it and of the processes that it waited for."""
    with tempfile.TemporaryFile() as said:
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=said, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        seconds = time.monotonic() - start
        said.seek(0)
        return process.returncode, said.read().decode(errors="replace"), seconds, usage.ru_maxrss


def run(folder, bomb, sets, title):
    home = folder / f"home-{title}"
    out = folder / f"out-{title}"
    home.mkdir(exist_ok=True)
    out.mkdir(exist_ok=True)
    command = [RAVELO, "convert", str(bomb), "-o", str(out), "--overwrite", "--sets", str(sets),
               "--set", title]
    status, report, seconds, kilobytes = measured(command, {**os.environ,
                                                           "RAVELO_HOME": str(home)})
    said = [line for line in report.splitlines()
            if line.startswith("ravelo") or "error" in line.lower()]
    results = list(out.glob("*.pdf"))
    checked = all(subprocess.run(["qpdf", "--check", str(result)],
                                 capture_output=True).returncode == 0 for result in results)
    left = leftovers(home)
    passed = (kilobytes < MOST_KILOBYTES and status in (0, 1) and checked and not left
              and (status == 0 or said))
    return (f"| {title} | {status} | {seconds:.1f} s | {kilobytes / 1024:.0f} MB "
            f"| {len(results)}, {'sound' if checked else 'DAMAGED'} | {len(left)} "
            f"| {' / '.join(said) or '-'} | {'yes' if passed else 'NO'} |", passed)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="bomb-"))
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    folder.mkdir(parents=True, exist_ok=True)
    bomb = folder / "bomb.pdf"
    write_bomb(bomb, megabytes)
    sets = folder / "sets.ini"
    write_sets(sets)
    print(f"{bomb.stat().st_size / 1e6:.2f} MB of PDF, {megabytes} MB of content\n")
    print("| set | exit | time | largest process | results | left behind | said | passed |")
    print("|---|---|---|---|---|---|---|---|")
    # The sets run side by side, since the judge takes minutes over each result.
    with ThreadPoolExecutor() as pool:
        rows = list(pool.map(lambda title: run(folder, bomb, sets, title), SETS))
    for row, _ in rows:
        print(row)
    sys.exit(0 if all(passed for _, passed in rows) else 1)


if __name__ == "__main__":
    main()
