#!/usr/bin/env bash
# The Debian package as a person gets it: built from the suite's build tree, looked into,
# unpacked into a scratch root, and the installed campo run headless with an empty home.
#
#   package_test.sh SOURCE_DIR BUILD_DIR
#
# It checks what must be there, not the whole list, so that programs and modules may move
# within the installation without breaking it.
set -euo pipefail
# With pipefail, a `… | grep -q` fails when grep stops reading early; so outputs are kept in
# variables and searched from there.

source_dir=$1
build_dir=$2
work="$build_dir/package-test"
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- The package, built from the tree the suite's tests use, and lintian on it. The debugging
# symbols' package takes most of the time and is not what is tested, so it is not made.
deb=$(JOBS=4 DEB_BUILD_OPTIONS=noautodbgsym "$source_dir/tools/package/make-deb.sh" "$work/out" "$build_dir" 2>"$work/build.log" |
  tail -1) || {
  tail -40 "$work/build.log" >&2
  echo "FAIL: the package did not build or lintian found errors or warnings" >&2
  exit 1
}
echo "built $deb"

# --- Its files.
dpkg-deb --contents "$deb" >"$work/contents"
files=$(awk '{ sub(/^\.\//, "", $6); print $6 }' "$work/contents")
has() { grep -qxF "$1" <<<"$files"; }

awk '$2 != "root/root" { print }' "$work/contents" | grep . && fail "files not owned by root"
grep -v '^usr/' <<<"$files" | grep -v '^$' | grep . && fail "files outside /usr"
grep -E '^usr/local/' <<<"$files" && fail "files under /usr/local"

programs=(campo etapa-1 etapa0)
has usr/bin/campo-dos && programs+=(campo-dos)
for program in "${programs[@]}"; do
  has "usr/bin/$program" || fail "no usr/bin/$program"
  has "usr/share/man/man1/$program.1.gz" || fail "no English manual page for $program"
  has "usr/share/man/es/man1/$program.1.gz" || fail "no Spanish manual page for $program"
done
template=usr/share/campo/drive-c
for entry in CAMPO.INI CAMPO/DATOS/ETAPA/ETAPA-1.EXE CAMPO/DATOS/ETAPA/ETAPA0.EXE \
  CAMPO/DATOS/IMAG/PLANILOG.GIF CAMPO/DATOS/FUENTES/LUCIDAHA.ZRF CAMPO/DATOS/FUENTES/LUCIDASA.ZRF \
  CAMPO/DATOS/FUENTES/MSSERIF.ZRF CAMPO/DATOS/FUENTES/MSSER2.ZRF CAMPO/DATOS/FUENTES/TIMESNEW.ZRF; do
  has "$template/$entry" || fail "no $template/$entry"
done
for doc in copyright changelog.Debian.gz; do
  has "usr/share/doc/campomax/$doc" || fail "no usr/share/doc/campomax/$doc"
done
desktop_files=$(grep -E '^usr/share/applications/.*\.desktop$' <<<"$files" || true)
metainfo_files=$(grep -E '^usr/share/metainfo/.*\.metainfo\.xml$' <<<"$files" || true)
[[ $(wc -w <<<"$desktop_files") -eq 1 ]] || fail "not one desktop entry: $desktop_files"
[[ $(wc -w <<<"$metainfo_files") -eq 1 ]] || fail "not one metainfo file: $metainfo_files"

# --- Its dependencies: every shared library that a program or module of the package needs
# comes from a package that Depends names, with a version.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
versioned_names=$(sed 's/, /\n/g' <<<"$depends" | sed -n 's/^\([^ |]*\) (>= [^)]*)$/\1/p')
libraries=$(ldconfig -p)
dpkg-deb --extract "$deb" "$work/root"
root="$work/root"
while IFS= read -r elf; do
  while IFS= read -r soname; do
    path=$(awk -v so="$soname" '$1 == so && !found { print $NF; found = 1 }' <<<"$libraries")
    [[ -z "$path" ]] && {
      fail "${elf#$root/} needs $soname, which is not on this machine"
      continue
    }
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null ||
      dpkg -S "/usr$path" 2>/dev/null || true)
    owner=${owner%%:*}
    [[ -z "$owner" ]] && {
      fail "no package owns $path"
      continue
    }
    grep -qxF -- "$owner" <<<"$versioned_names" ||
      fail "${elf#$root/} needs $soname of $owner, which Depends does not name with a version"
  done < <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done < <(find "$root" -type f -exec sh -c 'head -c 4 "$1" | grep -q "^.ELF"' _ {} \; -print)

# --- Maintainer scripts: none, so unpacking the package is all that installing it does.
dpkg-deb --control "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  [[ -e "$work/control/$script" ]] && fail "a $script script: unpacking would not install the package"
done

# --- The icon in the hicolor sizes, each a PNG of its size.
icon_name=$(sed -n 's/^Icon=//p' "$root/$desktop_files")
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  if [[ ! -f "$png" ]]; then
    fail "no ${size}x${size} icon $icon_name.png"
    continue
  fi
  header=$(od -An -tx1 -j12 -N12 "$png" | tr -d ' \n')
  expected=$(printf '49484452%08x%08x' "$size" "$size")
  [[ "$header" == "$expected" ]] || fail "${size}x${size}/apps/$icon_name.png is not a ${size}-pixel PNG"
done

# --- The desktop entry starts campo in its window, and the validators accept both files.
grep -qx 'Exec=campo' "$root/$desktop_files" || fail "the desktop entry does not start campo"
grep -qx 'Terminal=false' "$root/$desktop_files" || fail "the desktop entry wants a terminal"
grep -q '^Name\[es\]=\|^Comment\[es\]=' "$root/$desktop_files" || fail "no Spanish in the entry"
desktop-file-validate "$root/$desktop_files" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/$metainfo_files" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log" >&2
  fail "appstreamcli validate"
}
[[ $(sed -n 1p "$root/usr/share/doc/campomax/copyright") == \
  'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
  fail "the copyright file is not machine-readable"

# --- The manual pages read in both languages.
if command -v man >/dev/null; then
  english=$(MANPATH="$root/usr/share/man" MANWIDTH=80 man -L en campo 2>/dev/null || true)
  spanish=$(MANPATH="$root/usr/share/man" MANWIDTH=80 man -L es campo 2>/dev/null || true)
  grep -q 'ENVIRONMENT' <<<"$english" || fail "man campo does not show the English page"
  grep -q 'ENTORNO' <<<"$spanish" || fail "man -L es campo does not show the Spanish page"
fi

# --- The installed campo, headless through the README's key script, with an empty home: it
# lays out drive C from the installed template and goes on to the main menu and the shell.
home="$work/home"
mkdir -p "$home"
(cd "$root/usr/share/campo" && find drive-c -type f -exec md5sum {} + | sort) >"$work/template.md5"
status=0
printf '{ENTER}9{WAIT 2}{F1}x0' |
  env -i PATH=/usr/bin:/bin HOME="$home" CAMPO_DISPLAY=headless CAMPO_CAPTURE="$work/capture" \
    CAMPO_CLOCK=2024-03-05T10:00:00 "$root/usr/bin/campo" >"$work/run.log" 2>&1 || status=$?
[[ $status -eq 3 ]] || fail "campo ended with status $status, not 3 (the key script ran out)"
events="$work/capture/events.log"
for line in 'campo START' 'campo CHAIN C:\CAMPO\datos\etapa\etapa-1.exe' 'etapa-1 START' \
  'etapa-1 CHAIN C:\CAMPO\datos\etapa\etapa0.exe' 'etapa0 START' 'etapa0 END 3'; do
  grep -qxF "$line" "$events" 2>/dev/null || fail "no '$line' in the capture"
done
grep -q 'ERROR' "$events" 2>/dev/null && fail "an error in the capture: $(grep ERROR "$events")"
last=$(ls "$work/capture"/*.txt 2>/dev/null | sort | tail -1)
grep -q 'Operaciones con archivos' "$last" 2>/dev/null || fail "the last screen is not the shell's menu"

drive="$home/.local/share/campo/drive-c"
if [[ -d "$drive" ]]; then
  (cd "$drive/.." && find drive-c -type f -exec md5sum {} + | sort) >"$work/drive.md5"
  diff "$work/template.md5" "$work/drive.md5" >&2 || fail "drive C differs from the template"
else
  fail "no drive C in $drive"
fi
(cd "$root/usr/share/campo" && find drive-c -type f -exec md5sum {} + | sort) |
  diff "$work/template.md5" - >&2 || fail "the run changed the installed template"
[[ -d "$home/.local/share/campo/drive-c.partial" ]] && fail "a half laid-out drive C was left"

if ((failures > 0)); then
  echo "$failures failure(s); the run's output:" >&2
  cat "$work/run.log" >&2
  exit 1
fi
echo "the package installs and runs"
