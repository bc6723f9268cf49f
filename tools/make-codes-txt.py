#!/usr/bin/env python3
"""Writes the formatter's code table, codes.txt, from Debian's iso-codes data.

Every ISO 3166-1 country as "alpha-3;alpha-2;Bulgarian name", then the codes
that only ICAO 9303 machine-readable zones use. The file is Windows-1251, the
code page in which the formatter reads it, with CR LF line ends.

Usage: tools/make-codes-txt.py [OUTPUT]   (default: src/formatter/codes.txt)
Needs the iso-codes package (apt-get install iso-codes).
"""
import gettext
import json
import pathlib
import sys

ISO_JSON = pathlib.Path("/usr/share/iso-codes/json/iso_3166-1.json")
ISO_LOCALE = pathlib.Path("/usr/share/locale")

# Codes of ICAO 9303 that ISO 3166-1 lacks. Their two-letter codes are the
# nearest ISO ones (DE, GB, XK for Kosovo, EU) or, with none at hand, the
# first two letters: the table requires exactly two. Germany's "D" is written
# with its fillers, as it stands in a zone, since the table keeps only codes
# of three characters; ROM is Romania's former code, under which the
# formatter looks up ROU.
ICAO_ONLY = [
    ("D<<", "DE", "Германия"),
    ("ROM", "RO", "Румъния"),
    ("GBD", "GB", "Великобритания (гражданин на британска задморска територия)"),
    ("GBN", "GB", "Великобритания (британски гражданин в чужбина)"),
    ("GBO", "GB", "Великобритания (британски задморски гражданин)"),
    ("GBP", "GB", "Великобритания (британско защитено лице)"),
    ("GBS", "GB", "Великобритания (британски поданик)"),
    ("UNA", "UN", "Специализирана агенция на ООН"),
    ("UNK", "UN", "Мисия на ООН в Косово"),
    ("UNO", "UN", "Организация на обединените нации"),
    ("XXA", "XX", "Лице без гражданство"),
    ("XXB", "XX", "Бежанец"),
    ("XXC", "XX", "Бежанец (друг статут)"),
    ("XXX", "XX", "Неуточнено гражданство"),
    ("EUE", "EU", "Европейски съюз"),
    ("XOM", "XO", "Суверенен военен Малтийски орден"),
    ("XPO", "XP", "Интерпол"),
    ("RKS", "XK", "Косово"),
    ("UTO", "UT", "Утопия"),
]


def main() -> None:
    output = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src/formatter/codes.txt")
    bulgarian = gettext.translation("iso_3166-1", localedir=ISO_LOCALE, languages=["bg"])
    countries = json.loads(ISO_JSON.read_text(encoding="utf-8"))["3166-1"]
    lines = []
    for country in sorted(countries, key=lambda c: c["alpha_3"]):
        name = bulgarian.gettext(country["name"])
        lines.append(f"{country['alpha_3']};{country['alpha_2']};{name}")
    lines += [f"{alpha3};{alpha2};{name}" for alpha3, alpha2, name in ICAO_ONLY]
    # A name the code page cannot hold would be read back as "?": fail loudly.
    output.write_bytes("".join(line + "\r\n" for line in lines).encode("cp1251"))
    print(f"{output}: {len(lines)} entries", file=sys.stderr)


if __name__ == "__main__":
    main()
