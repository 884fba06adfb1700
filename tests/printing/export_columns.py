# Reads exported report files back as rows of texts with their horizontal
# places, using only the standard library and poppler's pdftotext, so that a
# test can tell which heading each value stands under in every format.
#
# Usage: export_columns.py FORMAT:PATH ...  ($PDFTOTEXT names pdftotext when set)
# Prints one JSON object: for each path, {"rows": [[[text, x0, x1], ...], ...]}
# in reading order (pages one after the other, top to bottom), or
# {"pictures": [[width, height], ...]} for the picture formats. The places
# are the format's own: pixels or points for PDF, HTML and SVG, characters
# for text, the column (x0 = index, x1 = index + 1) for the tabular formats,
# the tab stop in twips for RTF. Numbers the spreadsheet formats store as
# numbers come back as "%.15g". PDF and text give one entry per word, the
# others one per text. A file that is not well formed ends the script with a
# message and a non-zero status.
import csv, json, os, re, struct, subprocess, sys, unicodedata, zipfile
import xml.etree.ElementTree as ET
from html.parser import HTMLParser


def number(v):
    return '%.15g' % float(v)


def rows_by(items, tolerance):
    # items: (page, y, x0, x1, text); rows of items whose y lie within
    # tolerance of the row's first, pages in order, each row left to right.
    rows = []
    last = None
    for page, y, x0, x1, text in sorted(items, key=lambda i: (i[0], i[1], i[2])):
        if last is None or page != last[0] or y - last[1] > tolerance:
            rows.append([])
            last = (page, y)
        rows[-1].append((x0, x1, text))
    return [[[t, a, b] for a, b, t in sorted(r, key=lambda i: i[0])] for r in rows]


def pdf(path):
    out = subprocess.run([os.environ.get('PDFTOTEXT', 'pdftotext'), '-bbox', path, '-'], capture_output=True, check=True).stdout
    root = ET.fromstring(re.sub(rb'<!DOCTYPE[^>]*>', b'', out))
    items = []
    page = 0
    for p in root.iter('{http://www.w3.org/1999/xhtml}page'):
        for w in p.iter('{http://www.w3.org/1999/xhtml}word'):
            # The foot of the word's box: texts of one row share their foot
            # even where a heading took a smaller font.
            # Ligatures ("fi") come back as the letters they join.
            text = ''.join(unicodedata.normalize('NFKC', c) if '\ufb00' <= c <= '\ufb06' else c
                           for c in w.text or '')
            items.append((page, float(w.get('yMax')), float(w.get('xMin')), float(w.get('xMax')), text))
        page += 1
    return {'rows': rows_by(items, 2.0), 'pages': page}


def txt(path):
    data = open(path, 'rb').read()
    text = data.decode('cp1252')
    rows = []
    for page in text.split('\f'):
        for line in page.split('\r\n'):
            words = [[m.group(0), m.start(), m.end()] for m in re.finditer(r'\S+', line)]
            if words:
                rows.append(words)
    return {'rows': rows}


def csv_rows(path):
    rows = []
    with open(path, newline='', encoding='cp1252') as f:
        for row in csv.reader(f):
            cells = [[c, i, i + 1] for i, c in enumerate(row) if c.strip()]
            if cells:
                rows.append(cells)
    return {'rows': rows}


def column_index(ref):
    letters = re.match(r'[A-Z]+', ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def xlsx(path):
    z = zipfile.ZipFile(path)
    m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
    shared = []
    if 'xl/sharedStrings.xml' in z.namelist():
        for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m + 'si'):
            shared.append(''.join(t.text or '' for t in si.iter(m + 't')))
    sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
    rows = []
    for row in sheet.iter(m + 'row'):
        cells = []
        for c in row.iter(m + 'c'):
            v = c.find(m + 'v')
            if v is None:
                continue
            text = shared[int(v.text)] if c.get('t') == 's' else number(v.text)
            i = column_index(c.get('r'))
            if text.strip():
                cells.append([text, i, i + 1])
        if cells:
            rows.append(cells)
    return {'rows': rows}


def dif(path):
    lines = open(path, encoding='cp1252', newline='').read().split('\r\n')
    if lines[0] != 'TABLE' or 'EOD' not in lines:
        sys.exit('not dif: ' + path)
    i, rows, c = lines.index('DATA') + 3, [], 0
    while i < len(lines) - 1:
        if lines[i] == '-1,0':
            if lines[i + 1] == 'BOT':
                rows.append([])
                c = 0
            i += 2
            continue
        kind, value = lines[i].split(',', 1)
        if kind == '0' and lines[i + 1] == 'V':
            rows[-1].append([number(value), c, c + 1])
        elif kind == '1' and lines[i + 1] != '""':
            rows[-1].append([lines[i + 1][1:-1].replace('""', '"'), c, c + 1])
        c += 1
        i += 2
    return {'rows': [r for r in rows if r]}


def slk(path):
    lines = open(path, encoding='cp1252', newline='').read().split('\r\n')
    if not lines[0].startswith('ID;') or 'E' not in lines:
        sys.exit('not sylk: ' + path)
    cells = {}
    for l in lines:
        if not l.startswith('C;'):
            continue
        y = int(re.search(r';Y(\d+)', l).group(1))
        x = int(re.search(r';X(\d+)', l).group(1)) - 1
        v = l[l.index(';K') + 2:]
        text = v[1:-1].replace(';;', ';') if v.startswith('"') else number(v)
        if text.strip():
            cells.setdefault(y, []).append([text, x, x + 1])
    return {'rows': [sorted(cells[y], key=lambda c: c[1]) for y in sorted(cells)]}


def rtf(path):
    data = open(path, encoding='ascii').read()
    if not data.startswith('{\\rtf1'):
        sys.exit('no rtf header: ' + path)
    body = data[data.index('\\pard'):] if '\\pard' in data else ''
    rows = []
    for par in re.split(r'\\par\b', body):
        if '\\pard' not in par:
            continue
        head, _, rest = par.partition('\\pard\\plain')
        m = re.match(r'((?:\\tq[rc])?\\tx\d+)*', rest)
        stops = [int(s) for s in re.findall(r'\\tx(\d+)', m.group(0))]
        rest = rest[m.end():]
        # A text at position 0 has no tab before it; the others one each,
        # the k-th tab taking the text to the k-th stop.
        cells = []
        for at, part in enumerate(re.split(r'\\tab(?![a-z])', rest)):
            text = ''.join(re.findall(r'\{\\f\d+\\fs\d+\\cf\d+(?:\\b)?(?:\\i)?(?:\\ul)? ((?:[^{}\\]|\\.|\\u-?\d+\?|\\line )*)\}',
                                      part))
            text = re.sub(r'\\u(-?\d+)\?', lambda m: chr(int(m.group(1)) % 65536), text)
            text = text.replace('\\line ', '\n')
            text = re.sub(r'\\([{}\\])', r'\1', text)
            if text.strip():
                x = stops[at - 1] if 0 < at <= len(stops) else 0
                cells.append([text, x, x + 1])
        if cells:
            rows.append(cells)
    return {'rows': rows}


def foot(style):
    # Where the first line of a text ends: its top and the line's height
    # (Arial's line spacing at the font's size in points, 96 pixels an inch).
    m = re.search(r'font-size:([\d.]+)pt', style)
    return px(style, 'top') + (float(m.group(1)) if m else 10.0) * 96 / 72 * 1.149


def px(style, key):
    m = re.search(r'(?:^|;)' + key + r':(-?[\d.]+)px', style)
    return float(m.group(1)) if m else 0.0


def html(path, xhtml):
    items = []
    page = -1
    if xhtml:
        root = ET.parse(path).getroot()
        x = '{http://www.w3.org/1999/xhtml}'
        for div in root.iter(x + 'div'):
            if div.get('class') == 'page':
                page += 1
            elif div.get('class') == 't':
                s = div.get('style')
                items.append((page, foot(s), px(s, 'left'), px(s, 'left') + px(s, 'width'),
                              '\n'.join(div.itertext())))
    else:
        class P(HTMLParser):
            def __init__(self):
                super().__init__(convert_charrefs=True)
                self.text = None
                self.page = -1

            def handle_starttag(self, tag, attrs):
                a = dict(attrs)
                if tag == 'div' and a.get('class') == 'page':
                    self.page += 1
                elif tag == 'div' and a.get('class') == 't':
                    self.text = [a.get('style'), '']
                elif tag == 'br' and self.text is not None:
                    self.text[1] += '\n'

            def handle_endtag(self, tag):
                if tag == 'div' and self.text is not None:
                    s = self.text[0]
                    items.append((self.page, foot(s), px(s, 'left'), px(s, 'left') + px(s, 'width'),
                                  self.text[1]))
                    self.text = None

            def handle_data(self, d):
                if self.text is not None:
                    self.text[1] += d
        p = P()
        p.feed(open(path, encoding='utf-8').read())
        p.close()
    return {'rows': rows_by([i for i in items if i[4].strip()], 3.5)}


def svg_pages(path):
    base, ext = os.path.splitext(path)
    pages = [path]
    n = 2
    while os.path.exists('%s_%d%s' % (base, n, ext)):
        pages.append('%s_%d%s' % (base, n, ext))
        n += 1
    return pages


def svg(path):
    items = []
    s = '{http://www.w3.org/2000/svg}'
    for page, file in enumerate(svg_pages(path)):
        root = ET.parse(file).getroot()

        def walk(node, sx, tx):
            t = node.get('transform', '')
            m = re.match(r'matrix\(([^)]*)\)', t)
            if m:
                a = [float(v) for v in re.split(r'[ ,]+', m.group(1).strip())]
                sx, tx = sx * a[0], tx + sx * a[4]
            if node.tag == s + 'text':
                text = ''.join(node.itertext())
                if text.strip():
                    x = float(node.get('x', '0').split()[0])
                    y = float(node.get('y', '0').split()[0])
                    items.append((page, y, tx + sx * x, tx + sx * x + 1, text))
            for child in node:
                walk(child, sx, tx)
        walk(root, 1.0, 0.0)
    return {'rows': rows_by(items, 3.5)}


def picture(path, kind):
    sizes = []
    for file in svg_pages(path):
        d = open(file, 'rb').read()
        if kind == 'bmp':
            if d[:2] != b'BM' or struct.unpack('<I', d[2:6])[0] != len(d):
                sys.exit('not bmp: ' + file)
            w, h = struct.unpack('<ii', d[18:26])
            sizes.append([w, abs(h)])
        else:
            if d[:2] != b'\xff\xd8' or d[-2:] != b'\xff\xd9':
                sys.exit('not jpeg: ' + file)
            i = 2
            while i < len(d):
                marker, length = d[i + 1], struct.unpack('>H', d[i + 2:i + 4])[0]
                if marker in (0xc0, 0xc1, 0xc2):
                    h, w = struct.unpack('>HH', d[i + 5:i + 9])
                    sizes.append([w, h])
                    break
                i += 2 + length
    return {'pictures': sizes}


readers = {
    'pdf': pdf, 'txt': txt, 'csv': csv_rows, 'xlsx': xlsx, 'dif': dif, 'slk': slk, 'rtf': rtf,
    'html': lambda p: html(p, False), 'xhtml': lambda p: html(p, True), 'svg': svg,
    'jpg': lambda p: picture(p, 'jpg'), 'bmp': lambda p: picture(p, 'bmp'),
}
result = {}
for arg in sys.argv[1:]:
    fmt, path = arg.split(':', 1)
    result[path] = readers[fmt](path)
sys.stdout.write(json.dumps(result))
