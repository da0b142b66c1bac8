#!/usr/bin/env bash
# campo-dos from a shell script, as a script would use it: DOS lines over mapped folders, what
# they print on standard output, and the exit status.
set -uo pipefail
campo_dos=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data CAMPO_DRIVE_C=$work/c CAMPO_DRIVE_A=$work/a
export CAMPO_CLOCK=2026-12-24T10:00:00
unset CAMPO_DISPLAY CAMPO_CAPTURE
mkdir -p "$work/c/OBRAS" "$work/a"
printf 'hola\r\nadiós\r\n' | iconv -f UTF-8 -t CP850 >"$work/c/OBRAS/LEEME.TXT"
for i in 1 2 3; do printf 'dato %s' $i >"$work/c/OBRAS/D$i.DAT"; done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect STATUS EXPECTED_STDOUT -- campo-dos arguments..., with the key script on stdin
expect() {
  local status=$1 expected=$2
  shift 3
  local out got
  out=$("$campo_dos" "$@" 2>"$work/stderr")
  got=$?
  [[ $got == "$status" ]] || fail "campo-dos $*: status $got, not $status ($(cat "$work/stderr"))"
  [[ $out == "$expected" ]] || fail "campo-dos $*: printed"$'\n'"$out"$'\n'"instead of"$'\n'"$expected"
}

# Output in UTF-8, lines as the host writes them, the status of each line.
expect 0 $'hola\nadiós' -- /c type obras\\leeme.txt </dev/null
expect 0 'año' -- /c echo año </dev/null
expect 1 'No se encontró el archivo - C:\NADA.TXT' -- /c type nada.txt </dev/null
expect 1 'Comando o nombre de archivo no válido' -- /c ls -l </dev/null
expect 0 $'        1 archivo(s) copiado(s)' -- /c copy obras\\d1.dat c:\\COPIA.DAT </dev/null
cmp -s "$work/c/OBRAS/D1.DAT" "$work/c/COPIA.DAT" || fail "copy: COPIA.DAT differs from D1.DAT"
# The switch joined to the line, as DOS takes it; a pipe and a redirection inside the line.
expect 0 '' -- '/Cecho uno > c:\SALIDA.TXT' </dev/null
grep -q uno "$work/c/SALIDA.TXT" || fail "echo > c:\\salida.txt wrote nothing"

# A question answered from the key script; Ctrl+C there stops the command with status 1.
expect 0 $'¿Sobrescribir C:\\COPIA.DAT (Sí/No/Todos)? S\n        1 archivo(s) copiado(s)' \
  -- /c copy obras\\d2.dat c:\\copia.dat <<<"S"
cmp -s "$work/c/OBRAS/D2.DAT" "$work/c/COPIA.DAT" || fail "copy: COPIA.DAT not overwritten"
printf '\003' | expect 1 '^C' -- /c copy obras\\*.dat a:
[[ -z $(find "$work/a" -type f) ]] || fail "copy went on after Ctrl+C: $(find "$work/a" -type f)"

# The prompt on a key script: the lines typed are echoed, Up brings back the line before.
printf 'echo uno\n{UP} dos\nexit\n' |
  expect 0 $'C:\\>echo uno\nuno\n\nC:\\>echo uno dos\nuno dos\n\nC:\\>exit' -- 
# A script that ends before EXIT ends the program as any headless run: status 3.
printf 'ver\n' | "$campo_dos" >/dev/null 2>&1
[[ $? == 3 ]] || fail "a key script without exit: status not 3"

# Usage: /? helps, anything else is refused without running a line.
"$campo_dos" /? | grep -q 'campo-dos /C' || fail "/? shows no usage"
"$campo_dos" dir >/dev/null 2>"$work/stderr" && fail "campo-dos dir ran"
grep -q 'no se entiende "dir"' "$work/stderr" || fail "campo-dos dir: $(cat "$work/stderr")"

((failures == 0)) && echo "campo-dos: every line as expected"
exit $((failures > 0))
