"""Writes a PDF of given objects, with the standard library alone."""


def write_objects(path, objects):
    """A PDF of these objects, numbered from 1, the first being the catalog."""
    with open(path, "wb") as file:
        file.write(b"%PDF-1.4\n")
        table = [b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)]
        for number, body in enumerate(objects, 1):
            table.append(b"%010d 00000 n \n" % file.tell())
            file.write(b"%d 0 obj\n%s\nendobj\n" % (number, body))
        file.write(b"%strailer\n<</Size %d/Root 1 0 R>>\nstartxref\n%d\n%%%%EOF\n"
                   % (b"".join(table), len(objects) + 1, file.tell()))
