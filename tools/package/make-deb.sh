#!/usr/bin/env bash
# Builds the Debian package of the suite with dpkg-buildpackage and checks it with lintian.
#
#   tools/package/make-deb.sh OUTPUT_DIR [BUILT_TREE]
#
# The package is made in OUTPUT_DIR (campomax_<version>-<revision>_<arch>.deb). The version is
# the project's (CMakeLists.txt), the Debian revision DEB_REVISION (1 unless set). Without
# BUILT_TREE the suite is configured and built for the package in OUTPUT_DIR/cmake; with it,
# the package is installed from that tree, already built.
#
# Why dpkg-buildpackage over debian/ and not CPack: both run dpkg-shlibdeps, but debhelper runs
# it on every ELF file the installation holds (a module loaded at run time too) as Debian's own
# packages do, and it also strips the programs into a -dbgsym package, compresses the manual
# pages, installs the changelog and copyright, fixes permissions and writes md5sums, all of
# which lintian checks and which CPack would leave to be redone by hand.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out_dir=${1:?usage: make-deb.sh OUTPUT_DIR [BUILT_TREE]}
built_tree=${2:-}
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
[[ -n "$built_tree" ]] && built_tree=$(cd "$built_tree" && pwd)

version=$(sed -n 's/^project(campo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[[ -n "$version" ]] || { echo "make-deb: no project version in CMakeLists.txt" >&2; exit 1; }
full_version="$version-${DEB_REVISION:-1}"

# dpkg-buildpackage works on a folder holding debian/ and writes the package beside it, so
# the staging folder sits in OUTPUT_DIR; debian/rules builds from the real tree.
stage="$out_dir/campomax-$version"
rm -rf "$stage"
mkdir -p "$stage"
cp -r "$source_dir/debian" "$stage/debian"
rm "$stage/debian/changelog.in"

# The changelog carries the version; its date is the last commit's, so that two builds of one
# commit give the same package.
maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
date=$(git -C "$source_dir" log -1 --format=%aD 2>/dev/null || date -R)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$date" +%s)}
sed -e "s/@VERSION@/$full_version/" -e "s/@MAINTAINER@/$maintainer/" -e "s/@DATE@/$date/" \
  "$source_dir/debian/changelog.in" >"$stage/debian/changelog"

rm -f "$out_dir"/campomax_*.deb "$out_dir"/campomax-dbgsym_*.deb "$out_dir"/campomax_*.changes \
  "$out_dir"/campomax_*.buildinfo
(
  cd "$stage"
  export CAMPO_SOURCE_DIR="$source_dir" CAMPO_CMAKE_DIR="$out_dir/cmake"
  [[ -n "$built_tree" ]] && export CAMPO_BUILD_DIR="$built_tree"
  export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${JOBS:-8}"
  dpkg-buildpackage --build=binary --no-sign --no-pre-clean
)

deb=$(ls "$out_dir"/campomax_"$full_version"_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$out_dir"/campomax_"$full_version"_*.changes
fi
echo "$deb"
