#!/usr/bin/env bash
# korvane-cli.exe under Wine works with folder and file names in Cyrillic
# letters, as the Linux korvane-cli does: both run from a folder of such a
# name, with the formatter registered from there, on the same files under
# the same relative names (a message, a template, a program folder whose
# tab writes a file into a subfolder, named from the document). Their
# output must be the same, with the folder separator of a printed path
# taken as "/", and the files written must bear the same names and bytes.
# Usage: cyrillic_paths.sh LINUX-BIN WINDOWS-BIN SOURCE-DIR
# Skips (77) without the Linux build. WINEPREFIX names the Wine prefix.
source "$(dirname "$0")/two_formatters.sh"

# Each side in a folder of its own, the formatter beside the program, as
# on a front desk's machine; the Windows one is where regsvr32 registers
# it, so Options.ini is written there too.
linuxDesk=$work/линукс
windowsDesk=$work/тест
mkdir -p "$linuxDesk" "$windowsDesk"
cp "$linux/libtavlin.so" "$linux/codes.txt" "$linuxDesk/"
cp "$windows/korvane-cli.exe" "$windows/tavlin.dll" "$windows/codes.txt" "$windowsDesk/"
"$linux/korvane-regsvr" "$linuxDesk/libtavlin.so" >/dev/null
wine regsvr32 /s "$(winepath -w "$windowsDesk/tavlin.dll")"

# The same files on both sides.
for desk in "$linuxDesk" "$windowsDesk"; do
  mkdir -p "$desk/Шаблони" "$desk/Бюро/Изход"
  cp "$source/samples/messages/passport-utopia.txt" "$desk/паспорт.txt"
  cp "$source/samples/templates/front-desk.txt" "$desk/Шаблони/шаблон за рецепция.txt"
  # One tab, written to a file whose name the document gives (the family
  # name in Cyrillic letters) in a subfolder of the program folder.
  printf '\xEF\xBB\xBF<version>1</version>\r\n<cyrname>2</cyrname>\r\n<activetab>0</activetab>\r\n<tablist>\r\n<elem>\r\n<name>Регистър</name>\r\n<data><BGFAM/> <BGNAME1/>;<DOB dd.mm.yyyy/>{ENTER}</data>\r\n<savefile>1</savefile>\r\n<savefilemode>0</savefilemode>\r\n<filename>Изход/<BGFAM/>_<FILE_IND/>.txt</filename>\r\n</elem>\r\n</tablist>\r\n' \
    > "$desk/Бюро/Settings.dat"
done

# Standard output with the "path" values of JSON lines written with "/".
slashes() {
  python3 -c '
import json, sys
def walk(value):
    if isinstance(value, dict):
        return {k: (v.replace("\\", "/") if k == "path" else walk(v)) for k, v in value.items()}
    if isinstance(value, list):
        return [walk(v) for v in value]
    return value
for line in sys.stdin:
    try:
        print(json.dumps(walk(json.loads(line)), ensure_ascii=False))
    except ValueError:
        sys.stdout.write(line)
'
}

compared=0 failed=0
fail() {
  failed=$((failed + 1))
  echo "DIFFERENT: $*"
}
# compare NAME ARG...: the same command once on each side, each in its own
# folder: standard output and exit status; with errors=1 also standard
# error (where it names no absolute path).
errors=0
compare() {
  local name=$1
  shift
  local linuxStatus=0 windowsStatus=0
  (cd "$linuxDesk" && "$linux/korvane-cli" "$@" >"$work/expected.raw" 2>"$work/expected.err") ||
    linuxStatus=$?
  (cd "$windowsDesk" && wine ./korvane-cli.exe "$@" >"$work/actual.raw" 2>"$work/actual.err" \
    </dev/null) || windowsStatus=$?
  slashes <"$work/expected.raw" >"$work/expected.txt"
  slashes <"$work/actual.raw" >"$work/actual.txt"
  compared=$((compared + 1))
  if [[ $linuxStatus != "$windowsStatus" ]] || ! cmp -s "$work/expected.txt" "$work/actual.txt" ||
    { [[ $errors == 1 ]] && ! cmp -s "$work/expected.err" "$work/actual.err"; }; then
    fail "$name (exit $linuxStatus on Linux, $windowsStatus under Wine)"
    diff "$work/expected.txt" "$work/actual.txt" | head -n 10 || true
    diff "$work/expected.err" "$work/actual.err" | head -n 6 || true
  fi
}

compare "check паспорт.txt" check паспорт.txt
errors=1 compare "check of a missing file names it" check липсва.txt
compare "render --template Шаблони/шаблон за рецепция.txt" \
  render --template "Шаблони/шаблон за рецепция.txt" паспорт.txt
compare "keys of a template" keys "Шаблони/шаблон за рецепция.txt"
compare "settings --workdir Бюро" settings --workdir Бюро
compare "lint --workdir Бюро" lint --workdir Бюро
# Writes Изход/<name>_0.txt and CurrentInd.ini in each Бюро, once.
compare "render --workdir Бюро" render --workdir Бюро паспорт.txt

# The files written: the same names, as the file systems list them, and
# the same bytes.
compared=$((compared + 1))
(cd "$linuxDesk/Бюро" && find . -type f | LC_ALL=C sort) > "$work/expected-files.txt"
(cd "$windowsDesk/Бюро" && find . -type f | LC_ALL=C sort) > "$work/actual-files.txt"
if ! grep -q '^\./Изход/.*_0\.txt$' "$work/expected-files.txt"; then
  fail "render --workdir Бюро wrote no Изход/..._0.txt on Linux"
elif ! cmp -s "$work/expected-files.txt" "$work/actual-files.txt"; then
  fail "the files written in Бюро"
  diff "$work/expected-files.txt" "$work/actual-files.txt" || true
else
  while read -r file; do
    cmp -s "$linuxDesk/Бюро/$file" "$windowsDesk/Бюро/$file" || fail "the bytes of Бюро/$file"
  done < "$work/expected-files.txt"
fi

echo "$compared comparisons, $failed different"
[[ $failed -eq 0 ]]
