"""Reads a workbook with openpyxl and prints what the tests check, one fact
a line: the sheets, every cell of the data sheet as TYPE<TAB>VALUE, the
headers' comments, the charts with their series count and axis titles."""
import sys

import openpyxl


def texte(riche):
    """The plain text of a title (openpyxl keeps rich text runs)."""
    if riche is None:
        return ""
    try:
        return "".join(r.t for p in riche.tx.rich.p for r in (p.r or []))
    except AttributeError:
        return str(riche)


wb = openpyxl.load_workbook(sys.argv[1])
print("feuilles\t" + "\t".join(wb.sheetnames))
ws = wb.worksheets[0]
print(f"taille\t{ws.max_row}\t{ws.max_column}")
for ligne in ws.iter_rows():
    for c in ligne:
        v = c.value
        print(f"cellule\t{c.coordinate}\t{c.data_type}\t{'' if v is None else repr(v)}")
        if c.comment is not None:
            print(f"commentaire\t{c.coordinate}\t{c.comment.text}")
for lettre, dim in ws.column_dimensions.items():
    if dim.width:
        print(f"largeur\t{lettre}\t{dim.width}")
print(f"gel\t{ws.freeze_panes}")
for g in ws._charts:
    print(f"graphe\t{type(g).__name__}\t{len(g.series)}\t{texte(g.x_axis.title)}\t{texte(g.y_axis.title)}")
    for s in g.series:
        print(f"serie\t{s.xVal.numRef.f}\t{s.yVal.numRef.f}\t{s.tx.strRef.f}")
for ligne in (wb.worksheets[1].iter_rows() if len(wb.worksheets) > 1 else []):
    cellules = list(ligne)
    while cellules and cellules[-1].value is None:
        cellules.pop()
    print("info\t" + "\t".join(f"{c.data_type}:{'' if c.value is None else c.value}" for c in cellules))
