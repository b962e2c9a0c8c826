#!/usr/bin/env python3
"""Collects the English texts of the language tables from the design documents.

Usage: extract_texts.py [--review] OUT_DIR DOCUMENT...

Every string identifier that the documents quote together with its text becomes one line
"ID<TAB>TEXT" of OUT_DIR/game/ENGLISH.txt (identifiers 1000000 to 1001317) or
OUT_DIR/editor/ENGLISH.txt (0 to 394), sorted by identifier. Texts are kept exactly as
quoted, escapes included (the sources use the same \\\\, \\n and \\t escapes).

The documents quote identifiers in several forms:

    1000043 "Play"                  an identifier followed by its text
    "Play" (1000043)                a text followed by its identifier in brackets, also
                                    "(text 1000043)", "(editor text 334)", "(text id ...)"
    `GetUIString`(358) ("Error")    an identifier followed by its text in brackets
    ("Create Hole", 1000979, ...)   a text and its identifier in one bracket
    1000994, 1000996 ("DR", "CR")   a list of identifiers and a list of texts
    | 1000665 | "Debug" |           table rows: an identifier cell next to a text cell,
                                    or one cell holding 'ID "TEXT"'

Small numbers in front of quoted texts are often not identifiers (row numbers, enum
values, sound rows), so editor candidates pass a few filters and the table REJECTED below,
which was checked by hand. Game identifiers (seven digits) are unambiguous.

An identifier quoted with two different texts is an error unless CHOSEN (also checked by
hand) names the text to keep. --review prints every editor identifier with where it came
from, for checking.
"""

import collections
import os
import re
import sys

GAME_FIRST, GAME_COUNT = 1000000, 1318
EDITOR_FIRST, EDITOR_COUNT = 0, 395

QUOTE = r'"((?:[^"\\]|\\.)*)"'
NUMBER = r'(\d{1,7})'
# Editor identifiers below this are crowded by enum values and row numbers in the documents;
# they are taken only with a word that makes them a text (TEXT_CUE), or as the next item of a
# list whose previous item was taken.
SMALL_EDITOR_ID = 24
# Words in front of a number that make it something other than a text identifier.
NOT_ID_CUE = re.compile(
    r'(?:\b(?:entry|entries|bits?|types?|kinds?|values?|minor|major|flags?|words?|position|index|'
    r'indices|band|level|camera|actions?|items?|column|state|phase|mode|layer|font|style|slot|channel|'
    r'count|number|version|code|line|to|type is|camera id)|[<>=/x])\s*$', re.IGNORECASE)
# Words in front of a small number that make it a text identifier.
TEXT_CUE = re.compile(
    r'\b(?:text|texts|title|titled|caption|captioned|heading|label|string|text id|editor text|'
    r'submenu|Submenu|toggle|top-level text|buttons|row|Its title is)\s*$')
# What may stand between two items of one list: a command or key after an item, then a
# separator, then an optional cue.
LIST_GLUE = re.compile(
    r'^(?:\s*(?:as 0x[0-9A-Fa-f]+|→ [\w ]+|\([^()]*\)|[A-Z][\w ]{0,12}))*'
    r'\s*(?:[,;:(]|\band\b)\s*(?:(?:text|toggle|submenu|top-level text)\s+)?$')
TEXT_COLUMNS = ('text', 'caption', 'label', 'title')


# (identifier, text) pairs that the patterns find but that are not a text and its
# identifier: numbers in front of quoted names, enum values, file names, formats.
REJECTED = {
    (1, 'Left Mouse'), (2, 'Right Mouse'), (3, 'Middle Mouse'),  # mouse button numbers
    (16, 'Closed'), (17, 'CP distance'),                          # dialog item numbers
}

# Identifiers quoted with different texts, and the text kept.
CHOSEN = {
}

# Texts the documents give by rule rather than one by one: the long names of clubs 0 to 17
# are the texts 1000571 + club id, named in the club table.
CLUB_NAMES = ['Driver', '2 Wood', '3 Wood', '4 Wood', '5 Wood', '1 Iron', '2 Iron', '3 Iron', '4 Iron',
              '5 Iron', '6 Iron', '7 Iron', '8 Iron', '9 Iron', 'Pitching Wedge', 'Sand Wedge', 'Putter',
              'Lob Wedge']
DERIVED = {1000571 + i: name for i, name in enumerate(CLUB_NAMES)}
# Texts of the game's own that the documents do not give: the main menu's message when the
# launcher it was asked to start could not be started.
DERIVED[1001195] = 'OSLPortal could not be started. Check that it is installed, then try again.'
# The swing help of each swing type, and the round's message when a saved game cannot be written.
DERIVED[1001187] = 'Power Bar 3 Click: click the swing button once to start the backswing and watch the Swingmeter fill. Click again to set the power: the further the band has filled, the harder the shot. Click a third time as the club comes down to set the accuracy; the nearer the sweet spot at the bottom of the band, the straighter the ball flies.'
DERIVED[1001188] = 'Power Bar 2 Click: press and hold the swing button to start the backswing and watch the Swingmeter fill. Release the button to set the power: the further the band has filled, the harder the shot. Press the button again as the club comes down to set the accuracy; the nearer the sweet spot at the bottom of the band, the straighter the ball flies.'
DERIVED[1001189] = 'Horizontal Mouse: click on your golfer to take hold of the club. Move the mouse to the right to take the club back (to the left when you play left-handed), then sweep it back smoothly to swing through the ball. The faster the downswing, the harder the shot; the straighter the mouse moves, the straighter the ball flies.'
DERIVED[1001190] = 'Vertical Mouse: click on your golfer to take hold of the club. Pull the mouse back towards you to take the club back, then push it forwards smoothly to swing through the ball. The faster the downswing, the harder the shot; the straighter the mouse moves, the straighter the ball flies.'
DERIVED[1001194] = 'Unable to save the game. Check that there is room on the disk and that the folder can be written to; any earlier file of that name is unchanged.'
# The player editor's message when the player file could not be written.
DERIVED[1001198] = 'The player could not be saved. Check that the players folder can be written, then try again.'


def in_game(i):
    return GAME_FIRST <= i < GAME_FIRST + GAME_COUNT


def in_editor(i):
    return EDITOR_FIRST <= i < EDITOR_FIRST + EDITOR_COUNT


def looks_like_text(text):
    """False for file names, formats, code identifiers and other non-texts."""
    if re.search(r'\\\\|\.(?:WAV|VZA|PNG|TGA|DDS|XML|MP3|FX|SPT|QXV)\b', text, re.IGNORECASE):
        return False
    if not re.search(r'[A-Za-z]', re.sub(r'%[-+ #0]*\d*(?:\.\d+)?[a-zA-Z]', '', text)):
        return False
    if ' ' not in text and re.search(r'[a-z][A-Z]|_', text):
        return False  # RenderObjHighlight, g_LightAmbient
    return True


class Collector:
    def __init__(self):
        self.found = collections.defaultdict(lambda: collections.defaultdict(list))

    def add(self, ident, text, where):
        ident = int(ident)
        if (in_game(ident) or in_editor(ident)) and (ident, text) not in REJECTED:
            self.found[ident][text].append(where)


def bracket_id(rest):
    """The identifier of a '(ID)', '(text ID)' or '(editor text ID)' right after a text, with
    whether the bracket names it a text; None when no such bracket follows."""
    m = re.match(r'\s*\((editor |game )?((?:text(?: id)? |id |string )?)(\d{1,7})(?:,[^)]*)?\)', rest)
    if not m:
        return None
    return int(m.group(3)), bool(m.group(1) or m.group(2))


def scan_items(text, where, out, column=''):
    """The 'ID "TEXT"' items of a stretch of text (a prose line or a table cell)."""
    previous_end, previous_taken = 0, False
    for m in re.finditer(r'(?<![\w.#%\-\\])' + NUMBER + r'[ ]+' + QUOTE, text):
        ident, quoted = int(m.group(1)), m.group(2)
        lead = text[previous_end:m.start()]
        follows = previous_taken and LIST_GLUE.match(lead) is not None
        previous_end, previous_taken = m.end(), False
        bracket = bracket_id(text[m.end():])
        if bracket and (in_game(bracket[0]) or bracket[1]):
            continue  # the bracket names the text's identifier
        if in_game(ident):
            out.add(ident, quoted, where)
            previous_taken = True
            continue
        if not in_editor(ident) or not looks_like_text(quoted) or (NOT_ID_CUE.search(lead) and not follows):
            continue
        if (ident >= SMALL_EDITOR_ID or follows or TEXT_CUE.search(lead) or
                (column in TEXT_COLUMNS or 'text id' in column) and lead.strip(' |') == ''):
            out.add(ident, quoted, where)
            previous_taken = True


def scan_brackets(line, where, out):
    """Identifiers and texts paired through brackets."""
    # ID1, ID2 and ID3 ("A", "B", "C")
    for m in re.finditer(r'((?:\d{1,7}(?:, | and ))+\d{1,7}) \(((?:' + QUOTE + r'(?:, )?)+)\)', line):
        ids = re.findall(r'\d{1,7}', m.group(1))
        texts = re.findall(QUOTE, m.group(2))
        if len(ids) == len(texts) and all(in_game(int(i)) for i in ids):
            for i, t in zip(ids, texts):
                out.add(i, t, where)
    # ID ("T"), also `GetUIString`(ID) ("T")
    for m in re.finditer(r'(?<![\d.])' + NUMBER + r'\)?`?\s*\(' + QUOTE + r'\)', line):
        lead = line[:m.start()]
        if in_game(int(m.group(1))) or (looks_like_text(m.group(2)) and not NOT_ID_CUE.search(lead)):
            out.add(m.group(1), m.group(2), where)
    # ("T", ID, ...)
    for m in re.finditer(r'\(' + QUOTE + r', ' + NUMBER + r'[,)]', line):
        if in_game(int(m.group(2))):
            out.add(m.group(2), m.group(1), where)
    # "T" (ID), "T" (text ID), "T" (editor text ID), "T" (ID, ...)
    for m in re.finditer(QUOTE, line):
        bracket = bracket_id(line[m.end():])
        if not bracket:
            continue
        ident, named = bracket
        lead = re.search(r'(?<![\w.])\d{1,7}\s*$', line[:m.start()])
        if not named and not in_game(ident) and lead:
            continue  # 'N "T" (value)': the bracket holds a value
        if in_game(ident) or named or looks_like_text(m.group(1)):
            out.add(ident, m.group(1), where)


def split_row(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


def scan_table_row(cells, header, where, out):
    for i, cell in enumerate(cells):
        column = header[i] if i < len(header) else ''
        next_column = header[i + 1] if i + 1 < len(header) else ''
        scan_items(cell, where, out, column)
        # | ID | "T" | with an identifier column next to a text column
        m = re.fullmatch(NUMBER, cell)
        q = re.fullmatch(QUOTE, cells[i + 1]) if m and i + 1 < len(cells) else None
        if q and (in_game(int(m.group(1))) or
                  ((column in ('id', 'command') or column.endswith('text id')) and next_column in TEXT_COLUMNS)):
            out.add(m.group(1), q.group(1), where)


def scan(path, out):
    header = None
    name = os.path.basename(path)
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    for number, line in enumerate(lines, 1):
        where = f'{name}:{number}'
        stripped = line.strip()
        if stripped.startswith('|'):
            if header is None:
                header = [c.lower() for c in split_row(stripped)]
            elif not re.fullmatch(r'\|[\s|:-]+', stripped):
                scan_table_row(split_row(stripped), header, where, out)
        else:
            header = None
            scan_items(line, where, out)
        scan_brackets(line, where, out)


def resolve(found):
    texts, errors = {}, []
    for ident, candidates in found.items():
        if len(candidates) == 1:
            texts[ident] = next(iter(candidates))
        elif ident in CHOSEN and CHOSEN[ident] in candidates:
            texts[ident] = CHOSEN[ident]
        else:
            errors.append(f'identifier {ident} is quoted with different texts: ' +
                          '; '.join(f'"{t}" ({", ".join(w[:3])})' for t, w in candidates.items()))
    for ident, text in DERIVED.items():
        if ident in texts and texts[ident] != text:
            errors.append(f'identifier {ident}: "{texts[ident]}" differs from the rule\'s "{text}"')
        texts[ident] = text
    return texts, errors


def write_table(path, texts, first, count):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('# English texts, generated by tools/vzlang/extract_texts.py; change the script, not this file.\n')
        for ident in sorted(texts):
            if first <= ident < first + count:
                f.write(f'{ident}\t{texts[ident]}\n')


def main(argv):
    review = '--review' in argv
    args = [a for a in argv if a != '--review']
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 2
    out_dir, documents = args[0], args[1:]
    out = Collector()
    for document in documents:
        scan(document, out)
    texts, errors = resolve(out.found)
    if review:
        for ident in sorted(i for i in out.found if in_editor(i)):
            for text, where in out.found[ident].items():
                print(f'{ident}\t{text}\t{" ".join(where)}')
    for error in errors:
        sys.stderr.write(error + '\n')
    if errors:
        return 1
    write_table(os.path.join(out_dir, 'game', 'ENGLISH.txt'), texts, GAME_FIRST, GAME_COUNT)
    write_table(os.path.join(out_dir, 'editor', 'ENGLISH.txt'), texts, EDITOR_FIRST, EDITOR_COUNT)
    game = sum(1 for i in texts if in_game(i))
    sys.stderr.write(f'{game} game texts, {len(texts) - game} editor texts\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
