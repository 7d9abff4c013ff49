"""Prints Ravelo's time and peak memory beside its peers', as a Markdown table."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from collections import namedtuple
from pathlib import Path

import inputs

RAVELO = str(Path(__file__).resolve().parent.parent / "build/bin/ravelo")
Measure = namedtuple("Measure", "seconds megabytes")


def run(commands, descriptors):
    """Runs the commands one after the other, with an empty folder "out" for their results."""
    shutil.rmtree("out", ignore_errors=True)
    os.mkdir("out")
    limit = ["prlimit", f"--nofile={descriptors}"] if descriptors else []
    seconds = kilobytes = 0
    for command in commands:
        start = time.perf_counter()
        subprocess.run([*limit, "/usr/bin/time", "-f%M", "-opeak", *command], check=True,
                       stdout=subprocess.DEVNULL)
        seconds += time.perf_counter() - start
        kilobytes = max(kilobytes, int(Path("peak").read_text()))
    return Measure(seconds, kilobytes / 1000)


def best(*commands, runs=3, descriptors=None):
    """The fastest of some runs, so that neither side pays for a cold cache or a first start."""
    return min(run(commands, descriptors) for _ in range(runs))


def ravelo(*arguments, **options):
    return best([RAVELO, *arguments, "--quiet"], **options)


def show(work, ours, other_name, other, target):
    def cell(measure):
        return f"{measure.seconds:.3f} s, {measure.megabytes:.0f} MB"

    print(f"| {work} | {cell(ours)} | {other_name} | {cell(other)} "
          f"| {ours.seconds / other.seconds:.2f} | {target} |", flush=True)


def show_fourfold(once, fourfold):
    show("… four times as many", fourfold, "the batch above", once, 5)


def images():
    photo = inputs.photo()
    files = inputs.numbered("photos", "jpg", 400, lambda path: photo.save(path, quality=90))
    batch = files[:100]
    work = "100 three-megapixel JPEGs, a PDF each"
    ours = ravelo("convert", *batch, "-o", "out")
    show(work, ours, "`djpeg`", best(*(["djpeg", file] for file in batch)), 0.5)
    show("", ours, "`img2pdf` per file",
         best(*(["img2pdf", file, "-o", "out/a.pdf"] for file in batch), runs=1), 0.15)
    show_fourfold(ours, ravelo("convert", *files, "-o", "out"))


def documents():
    files = inputs.numbered("documents", "docx", 120, lambda path: inputs.write_docx(path, 5))
    batch = files[:30]
    ours = ravelo("convert", *batch, "-o", "out")
    peer = best(["soffice", f"-env:UserInstallation={Path('profile').resolve().as_uri()}",
                 "--headless", "--convert-to", "pdf", "--outdir", "out", *batch])
    show("30 five-page .docx", ours, "one `soffice --convert-to pdf`", peer, 0.8)
    show_fourfold(ours, ravelo("convert", *files, "-o", "out"))


def combine():
    files = inputs.numbered("pdfs", "pdf", 4000, lambda path: inputs.write_text_pdf(path, 5))
    batch = files[:1000]
    ours = ravelo("combine", *batch, "-o", "out/a.pdf", descriptors=128)
    peer = best(["qpdf", "--linearize", "--keep-files-open=y", "--empty", "--pages", *batch, "--",
                 "out/a.pdf"], descriptors=1024)
    show("1,000 five-page PDFs combined", ours, "`qpdf --linearize --pages`", peer, 1)
    show("", ours, "`pdftk cat`", best(["pdftk", *batch, "cat", "output", "out/a.pdf"]), 1)
    show_fourfold(ours, ravelo("combine", *files, "-o", "out/a.pdf", descriptors=128))


def bates():
    def stamp(pages):
        inputs.write_text_pdf("pages.pdf", pages)
        return ravelo("convert", "pages.pdf", "-o", "out", "--set", "Bates numbers")

    ours = stamp(5000)
    inputs.write_numbers_pdf("numbers.pdf", 5000)
    show("Bates numbers on 5,000 pages", ours, "`qpdf --linearize --overlay`",
         best(["qpdf", "--linearize", "pages.pdf", "--overlay", "numbers.pdf", "--", "out/a.pdf"]), 1)
    show("", ours, "`pdftk multistamp`",
         best(["pdftk", "pages.pdf", "multistamp", "numbers.pdf", "output", "out/a.pdf"]), 1)
    show_fourfold(ours, stamp(20000))


def small():
    inputs.write_text_pdf("small.pdf", 1)
    show("one small PDF, whole process", ravelo("convert", "small.pdf", "-o", "out", runs=20),
         "`qpdf --linearize`", best(["qpdf", "--linearize", "small.pdf", "out/a.pdf"], runs=20), 6)


def many():
    files = inputs.numbered("many", "pdf", 10000, lambda path: inputs.write_text_pdf(path, 1))

    def convert(batch):
        return ravelo("convert", *batch, "-o", "out", runs=1, descriptors=32)

    show("10,000 PDFs in one job, 32 descriptors", convert(files), "2,500 of them",
         convert(files[:2500]), 5)


def read_lines(pdf, start):
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True)
    return [line for line in text.stdout.splitlines() if line.startswith(start)]


def scan():
    files = inputs.numbered("scan", "jpg", 20, inputs.write_scanned_page)
    inputs.write_scan_pdf("scan.pdf", files)
    Path("pages.txt").write_text("\n".join(files))
    Path("sets.ini").write_text("[General]\r\nCount=1\r\n"
                                "[Control 1]\r\nTitle=Searchable\r\nTELVORIASEARCHABLE=1\r\n")
    ours = [RAVELO, "convert", "scan.pdf", "-o", "out", "--sets", "sets.ini", "--set", "Searchable",
            "--quiet"]
    # Without the limit each process would start a thread a core, and they would trip over each
    # other.
    peer = ["env", "OMP_THREAD_LIMIT=1", "xargs", "-a", "pages.txt",
            f"-P{len(os.sched_getaffinity(0))}", "-I{}", "tesseract", "{}", "{}", "pdf"]
    # Both take seconds of every core, so they take turns, and a change in the machine's load falls
    # on both.
    turns = []
    for _ in range(3):
        measure = run([ours], None)
        # Each page begins with the name of its picture.
        if read_lines("out/scan.pdf", "scan/") != files:
            sys.exit("The scan did not come out searchable, page by page")
        turns.append((measure, run([peer], None)))
    show("a 20-page 300 dpi scan made searchable", min(turn[0] for turn in turns),
         "`tesseract` a process a core", min(turn[1] for turn in turns), 1.3)


def main():
    benchmarks = {each.__name__: each
                  for each in (images, documents, combine, bates, small, many, scan)}
    names = sys.argv[1:] or benchmarks
    if unknown := set(names) - set(benchmarks):
        sys.exit(f"No such benchmark: {', '.join(unknown)}")

    with tempfile.TemporaryDirectory(prefix="ravelo-bench-") as folder:
        os.chdir(folder)
        os.environ["RAVELO_HOME"] = f"{folder}/home"
        print("| work | Ravelo | compared with | which takes | ratio | target |")
        print("|---|---|---|---|---|---|")
        for name in names:
            benchmarks[name]()


if __name__ == "__main__":
    main()
