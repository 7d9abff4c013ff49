"""Makes the benchmark's input files."""

import random
import zipfile
import zlib
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from pdf_objects import write_objects

WORDS = ("the parties agree that each document shall be kept whole and in order until its "
         "review is complete and every page has been numbered").split()


def sentence(words):
    return " ".join(random.choices(WORDS, k=words))


def numbered(folder, extension, count, write):
    """Has `write` make that many files in a new folder, and returns their paths."""
    Path(folder).mkdir()
    paths = [f"{folder}/{number}.{extension}" for number in range(count)]
    for path in paths:
        write(path)
    return paths


def photo():
    """Three megapixels with about as much detail as a camera's picture."""
    size = (2000, 1500)

    def channel():
        shapes = Image.effect_noise((60, 45), 60).resize(size, Image.BICUBIC)
        return ImageChops.add(shapes, Image.effect_noise(size, 8), offset=-128)

    return Image.merge("RGB", [channel() for _ in range(3)])


SERIF = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"


def write_scanned_page(path):
    """A gray A4 page of text as a scanner gives it at 300 dpi, a JPEG with noisy paper and soft
    edges. Its first line is its path, so that its place can be checked."""
    size = (2480, 3508)
    font = ImageFont.truetype(SERIF, 46)
    page = Image.new("L", size, 255)
    draw = ImageDraw.Draw(page)
    draw.text((300, 200), path, font=font, fill=0)
    for line in range(44):
        draw.text((300, 330 + 66 * line), sentence(11), font=font, fill=0)
    paper = ImageChops.add(Image.effect_noise(size, 12), Image.new("L", size, 236), offset=-128)
    scan = ImageChops.darker(page, paper).filter(ImageFilter.GaussianBlur(0.8))
    scan.save(path, quality=85, dpi=(300, 300))


DRAW_SCAN = b"q 595.2 0 0 841.9 0 0 cm /I Do Q"


def write_scan_pdf(path, jpegs):
    """A PDF of these 300 dpi A4 JPEGs, a page each."""
    objects = [b"<</Type/Catalog/Pages 2 0 R>>",
               b"<</Type/Pages/Count %d/Kids[%s]>>"
               % (len(jpegs), b" ".join(b"%d 0 R" % (3 + 3 * index) for index in range(len(jpegs))))]
    for jpeg in jpegs:
        data = Path(jpeg).read_bytes()
        width, height = Image.open(jpeg).size
        number = len(objects) + 1
        objects.append(b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 595.2 841.9]/Contents %d 0 R"
                       b"/Resources<</XObject<</I %d 0 R>>>>>>" % (number + 1, number + 2))
        objects.append(b"<</Length %d>>\nstream\n%s\nendstream" % (len(DRAW_SCAN), DRAW_SCAN))
        objects.append(b"<</Type/XObject/Subtype/Image/Width %d/Height %d/ColorSpace/DeviceGray"
                       b"/BitsPerComponent 8/Filter/DCTDecode/Length %d>>\nstream\n%s\nendstream"
                       % (width, height, len(data), data))
    write_objects(path, objects)


def write_pdf(path, contents):
    """A letter-size page for each content stream."""
    kids = b" ".join(b"%d 0 R" % (4 + 2 * index) for index in range(len(contents)))
    objects = [b"<</Type/Catalog/Pages 2 0 R>>",
               b"<</Type/Pages/Count %d/Kids[%s]>>" % (len(contents), kids),
               b"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"]
    for content in contents:
        data = zlib.compress(content.encode())
        objects.append(b"<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents %d 0 R"
                       b"/Resources<</Font<</F1 3 0 R>>>>>>" % (len(objects) + 2))
        objects.append(b"<</Filter/FlateDecode/Length %d>>\nstream\n%s\nendstream"
                       % (len(data), data))
    write_objects(path, objects)


def write_text_pdf(path, pages):
    def page():
        lines = "".join(f"({sentence(12)})'\n" for _ in range(40))
        return f"BT /F1 11 Tf 16 TL 72 730 Td\n{lines}ET"

    write_pdf(path, [page() for _ in range(pages)])


def write_numbers_pdf(path, pages):
    write_pdf(path, [f"BT /F1 10 Tf 540 24 Td ({number + 1:06}) Tj ET" for number in range(pages)])


def write_docx(path, pages):
    schemas = "http://schemas.openxmlformats.org"

    def page():
        return "".join(f"<w:p><w:r><w:t>{sentence(60)}</w:t></w:r></w:p>" for _ in range(7))

    body = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>'.join(page() for _ in range(pages))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as docx:
        docx.writestr("[Content_Types].xml", f"""<Types xmlns="{schemas}/package/2006/content-types">
            <Default Extension="rels"
              ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
            <Override PartName="/word/document.xml" ContentType=
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
            </Types>""")
        docx.writestr("_rels/.rels", f"""<Relationships xmlns="{schemas}/package/2006/relationships">
            <Relationship Id="rId1" Target="word/document.xml"
              Type="{schemas}/officeDocument/2006/relationships/officeDocument"/>
            </Relationships>""")
        docx.writestr("word/document.xml", f"""<w:document
            xmlns:w="{schemas}/wordprocessingml/2006/main"><w:body>{body}</w:body></w:document>""")
