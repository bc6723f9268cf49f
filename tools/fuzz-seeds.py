#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from the test fixtures.

Usage: fuzz-seeds.py SOURCE_DIR CORPUS_DIR

Each target gets a folder under CORPUS_DIR holding inputs in its own layout
(see the comment at the top of fuzz/<target>.cpp), built from samples/ and
tests/data/external/, plus the inputs kept in fuzz/regressions/<target>/.
"""
import json
import pathlib
import shutil
import sys

source = pathlib.Path(sys.argv[1])
corpus = pathlib.Path(sys.argv[2])
samples = source / "samples"
external = source / "tests" / "data" / "external"

messages = sorted((samples / "messages").glob("*.txt"))
templates = sorted((samples / "templates").glob("*.txt"))
settings_dat = (samples / "program-folder" / "Settings.dat").read_bytes()
peer_cases = json.loads((external / "mrz_peer_cases.json").read_text(encoding="utf-8"))
name_pairs = json.loads((external / "bg_name_pairs.json").read_text(encoding="utf-8"))

# Zones as lists of ANSI byte strings: the sample messages, then the public
# cases.
zones = [m.read_bytes().replace(b"\r", b"").split(b"\n") for m in messages]
zones = [[line for line in zone if line] for zone in zones]
for case in peer_cases:
    lines = [line.encode("latin-1", "replace") for line in case.get("lines", [])]
    if lines:
        zones.append(lines)

template_texts = [t.read_bytes() for t in templates]
# Template markup the samples do not show: key tokens, repetitions, pauses,
# window sections, dates with offsets, mappings, the card number slices.
template_texts += [
    b"{#Notepad#}<FAM>{TAB 3}<NAME1>{WAIT 500}{ENTER}{#Word#}<BGFAM>{CTRL}a{/CTRL}",
    b"<#ALL#>(ANSI)<DATEB (1,2,3) dd.mm.yy>{F5}<SEX M=m,F=f,ZZZ=x><IFBGR><BGFAM><ENDBGR>",
    b"<#Excel#U1><CNBR L4>-<CNBR R4><CNBR>{HOME}+{END}{DEL}{WIN_KEY}r{/WIN_KEY}",
    b"<#Ins#><NAT><NAN><NDOC><DOE (0,0,-1) yyyy-mm-dd><AGE><REGION><ADDR>{ALT}{NUM1}{/ALT}",
]
file_names = [b"guests<CAR>guests.txt", b"out/<FILE_IND>_<FAM>.txt", b"<FAM>", b"C:\\data\\<NDOC>.txt"]


def write(target, name, data):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


for i, zone in enumerate(zones):
    message = b"\r".join(zone)
    # Chunk sizes: one byte at a time, ten, and a whole port read.
    for chunk in (0, 9, 99):
        write("reader_messages_fuzzer", f"zone-{i}-{chunk}",
              bytes([chunk]) + b"\x02" + message + b"\x03")
    # Two messages in one stream, the first with a failed read mark.
    write("reader_messages_fuzzer", f"pair-{i}",
          bytes([7]) + b"\x02*\r" + message + b"\x03\x02" + message + b"\x03")

write("program_folder_fuzzer", "settings", b"\x00" + settings_dat)
write("program_folder_fuzzer", "settings-utf16", b"\x00\xff\xfe" +
      settings_dat.removeprefix(b"\xef\xbb\xbf").decode("utf-8").encode("utf-16-le"))
write("program_folder_fuzzer", "indices",
      b"\x01\xef\xbb\xbf<savefileind>12</savefileind>\r\n<jpegind>3</jpegind>\r\n"
      b"<jpegind2>0</jpegind2>\r\n")

texts = [settings_dat] + [m.read_bytes() for m in messages] + template_texts
pairs = "\r\n".join(p["cyrillic"] + "\t" + p["latin"] for p in name_pairs[:40])
texts_unicode = [pairs, settings_dat.decode("utf-8-sig")]
for i, text in enumerate(texts):
    write("text_file_fuzzer", f"ansi-{i}", bytes([15, 1]) + text)
    write("text_file_fuzzer", f"detect-{i}", bytes([3, 0]) + text)
for i, text in enumerate(texts_unicode):
    write("text_file_fuzzer", f"utf8-{i}", bytes([5, 0]) + b"\xef\xbb\xbf" + text.encode("utf-8"))
    write("text_file_fuzzer", f"utf16le-{i}", bytes([7, 0]) + b"\xff\xfe" + text.encode("utf-16-le"))
    write("text_file_fuzzer", f"utf16be-{i}", bytes([2, 0]) + b"\xfe\xff" + text.encode("utf-16-be"))
    write("text_file_fuzzer", f"cp1251-{i}", bytes([9, 1]) + text.encode("cp1251", "replace"))

for i, text in enumerate(template_texts):
    options = (b"CHARSET=%d\r\nUCASE=%d\r\nANSI=0\r\nMSGEXP=0\r\nDATA:\r\n" % (i % 3, i % 2)) + text
    for j, zone in enumerate(zones[: len(messages)]):
        lines = (zone + [b"", b"", b""])[:3]
        fields = [options, b"Word" if i % 2 else b"Notepad"] + lines + [b"\xd1\xee\xf4\xe8\xff",
                                                                           b"ul. Vitosha 1"]
        write("formatter_fuzzer", f"template-{i}-zone-{j}", b"\x00".join(fields))
    write("key_script_fuzzer", f"template-{i}", b"Notepad\x00" + text)
    for j, name in enumerate(file_names):
        write("template_lint_fuzzer", f"template-{i}-{j}", text + b"\x00" + name)
    write("template_lint_fuzzer", f"template-{i}", text)

# The card zone as the formatter receives it: "C", then the track after "!".
write("formatter_fuzzer", "card",
      b"\x00".join([b"DATA:\r\n<MSR><CNBR L4> <CVAL mm/yy>", b"", b"C", b"!4111111111111111=2512101",
                    b"", b"", b""]))

regressions = source / "fuzz" / "regressions"
if regressions.is_dir():
    for kept in regressions.iterdir():
        if kept.is_dir():
            for item in kept.iterdir():
                write(kept.name, "kept-" + item.name, item.read_bytes())
