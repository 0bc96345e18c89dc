#!/usr/bin/env bash
# The install rules: "cmake --install" of the build tree with a distribution's prefix and with
# /usr/local, staged under DESTDIR, must give a working program; the links stay right for
# absolute install directories; en.dat is installed as a file, also when the build tree's is a
# link; an install without a dictionary stops.
#   install_test.sh BUILD_DIR SOURCE_DIR [APPSTREAMCLI]
# Without APPSTREAMCLI the installed tree is not validated.
set -u
build=$(realpath "$1")
source=$2
appstreamcli=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# lexorin-lookup keeps its index in the user's cache: this test's own, not the user's.
export XDG_CACHE_HOME=$dir/cache

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

# Installs into a fresh DESTDIR with the prefix given and checks the tree.
check_install() {
  local prefix=$1 root="$dir/stage$((++stages))"
  local usr="$root$prefix"
  if ! DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1; then
    cat "$dir/install.log"
    fail "$prefix: the install failed"
    return
  fi
  local errors=$failures
  # link -> where it must lead
  local link target
  while read -r link target; do
    if [[ ! -L "$usr/$link" ]]; then
      fail "$prefix: $link is not a link"
    elif [[ $(readlink "$usr/$link") == /* ]]; then
      fail "$prefix: $link -> $(readlink "$usr/$link") is absolute"
    elif [[ $(readlink -f "$usr/$link") != "$usr/$target" || ! -f "$usr/$target" ]]; then
      fail "$prefix: $link -> $(readlink "$usr/$link") does not lead to $target"
    fi
  done <<LINKS
bin/lexorin libexec/lexorin/dicttest
bin/lexorin-lookup libexec/lexorin/lexorin-lookup
libexec/lexorin/en.dat share/lexorin/en.dat
LINKS
  local file
  for file in bin/lexorin-mkdat libexec/lexorin/dicttest libexec/lexorin/lexorin-lookup; do
    [[ -f "$usr/$file" && -x "$usr/$file" ]] || fail "$prefix: $file is not an executable file"
  done
  for file in share/doc/lexorin/copyright share/applications/lexorin.desktop \
              share/metainfo/org.lexorin.Lexorin.metainfo.xml \
              share/icons/hicolor/{16x16,32x32,48x48,128x128}/apps/lexorin.png; do
    [[ -s "$usr/$file" ]] || fail "$prefix: $file is missing"
  done
  for file in lexorin lexorin-lookup lexorin-mkdat; do
    gzip -t "$usr/share/man/man1/$file.1.gz" 2>/dev/null || fail "$prefix: man page $file.1.gz"
  done
  # The copyright file names the dictionary's sources and their terms.
  grep -q '^Files: en.dat' "$usr/share/doc/lexorin/copyright" &&
    grep -q '^License: GPL-3+ and WordNet-3.0' "$usr/share/doc/lexorin/copyright" ||
    fail "$prefix: the copyright file does not cover en.dat"
  # The window reads en.dat beside its resolved executable, as lexorin-lookup does: the tool,
  # started through its link in bin from another directory, answers from the installed data.
  local out
  out=$(cd / && "$usr/bin/lexorin-lookup" apple 2>&1)
  [[ $? -eq 0 && "$out" == Noun:* ]] || fail "$prefix: lexorin-lookup apple: $out"
  [[ -f "$(dirname "$(readlink -f "$usr/bin/lexorin")")/en.dat" ]] ||
    fail "$prefix: no en.dat beside the program that bin/lexorin starts"
  # The data itself is a file with the bytes of the build tree's en.dat, never a link to it.
  [[ -f "$usr/share/lexorin/en.dat" && ! -L "$usr/share/lexorin/en.dat" ]] &&
    cmp -s "$usr/share/lexorin/en.dat" "$build/dicttest/en.dat" ||
    fail "$prefix: share/lexorin/en.dat is not a copy of the build tree's en.dat"
  if [[ "$prefix" == /usr && -n "$appstreamcli" ]]; then
    # The metainfo's launchable names the installed desktop file.
    "$appstreamcli" validate-tree --no-net "$root" >"$dir/validate.log" 2>&1 ||
      { cat "$dir/validate.log"; fail "$prefix: appstreamcli validate-tree"; }
  fi
  ((failures == errors)) && ok "install with prefix $prefix"
}
stages=0
check_install /usr
check_install /usr/local

# A build tree whose en.dat is a symbolic link (the user's own file kept elsewhere) installs the
# file it leads to: a link would name a path on the build machine. The build tree's file moves
# beside it while the link stands in, so that it is never anywhere but in the build tree.
built=$build/dicttest/en.dat
if [[ -f "$built" && ! -L "$built" ]]; then
  aside=$built.install-test
  mv "$built" "$aside" && ln -s "$aside" "$built"
  trap 'rm -f "$built"; mv "$aside" "$built"; rm -rf "$dir"' EXIT
  check_install /usr/local
  rm -f "$built" && mv "$aside" "$built"
  trap 'rm -rf "$dir"' EXIT
fi

# The link text for install directories as a distribution may give them, absolute or relative.
# prefix | link dir | target dir | the link's text
while IFS='|' read -r prefix linkdir targetdir want; do
  root="$dir/links$((++stages))"
  DESTDIR="$root" cmake -DCMAKE_INSTALL_PREFIX="$prefix" \
    "-DLEXORIN_LINKS=$linkdir;lexorin;$targetdir;dicttest" \
    -P "$source/packaging/InstallLinks.cmake" >/dev/null 2>&1
  full=$targetdir
  [[ "$full" == /* ]] || full="$prefix/$full"
  mkdir -p "$root$full" && touch "$root$full/dicttest"
  linkfull=$linkdir
  [[ "$linkfull" == /* ]] || linkfull="$prefix/$linkfull"
  got=$(readlink "$root$linkfull/lexorin")
  if [[ "$got" != "$want" || ! -f "$root$linkfull/lexorin" ]]; then
    fail "link $prefix $linkdir -> $targetdir: '$got' (want '$want')"
  else
    ok "link $prefix $linkdir -> $targetdir"
  fi
done <<'CASES'
/usr|bin|libexec/lexorin|../libexec/lexorin/dicttest
/usr/local|bin|/usr/lib/x86_64-linux-gnu/lexorin|../../lib/x86_64-linux-gnu/lexorin/dicttest
/opt/lexorin|/usr/bin|libexec/lexorin|../../opt/lexorin/libexec/lexorin/dicttest
/usr|/usr/games|/usr/libexec/lexorin|../libexec/lexorin/dicttest
/|bin|libexec/lexorin|../libexec/lexorin/dicttest
CASES

# Before anything is installed: an en.dat in the build tree is kept, and installed as the file
# it is or leads to; without one, lexorin-mkdat writes it, and when it cannot, the install stops
# with a message and leaves nothing.
# name | en.dat there | lexorin-mkdat | exit status (0 or not) | message
mkdir -p "$dir/ensure"
printf 'own\tNoun\tthe user'"'"'s\n' >"$dir/ensure/own.dat"
ln -s "$dir/ensure/own.dat" "$dir/ensure/link.dat"
ln -s "$dir/ensure/link.dat" "$dir/ensure/link-to-link.dat"
ln -s "$dir/ensure/gone.dat" "$dir/ensure/dangling.dat"
while IFS='|' read -r name output mkdat want message; do
  status=0
  prefix="$dir/ensure/prefix$((++stages))"
  cmake "-DLEXORIN_BUILD_TREE_EN_DAT=$output" "-DLEXORIN_MKDAT=$mkdat" \
    "-DLEXORIN_WRITE_EN_DAT=$source/tools/mkdat/WriteEnDat.cmake" \
    "-DCMAKE_INSTALL_PREFIX=$prefix" -DLEXORIN_EN_DAT_DESTINATION=share/lexorin \
    -P "$source/packaging/EnsureEnDat.cmake" >"$dir/ensure.log" 2>&1 || status=1
  said=$(tr -s ' \n' '  ' <"$dir/ensure.log") # CMake wraps its messages
  installed=$prefix/share/lexorin/en.dat
  if [[ $status != "$want" ]] || { [[ -n "$message" ]] && ! grep -q -- "$message" <<<"$said"; }; then
    cat "$dir/ensure.log"
    fail "dictionary: $name (status $status)"
  elif [[ $want == 1 && ( -e "$output" || -e "$installed" ) ]]; then
    fail "dictionary: $name left $output or $installed behind"
  elif [[ $want == 0 && ( -L "$installed" || ! -f "$installed" ) ]]; then
    fail "dictionary: $name: the installed en.dat is not a file"
  elif [[ $want == 0 ]] && ! cmp -s "$installed" "$dir/ensure/own.dat"; then
    fail "dictionary: $name: the installed en.dat does not hold the user's file"
  else
    ok "dictionary: $name"
  fi
done <<CASES
one there is kept|$dir/ensure/own.dat|/bin/false|0|
a link is installed as the file it leads to|$dir/ensure/link.dat|/bin/false|0|
a chain of links too|$dir/ensure/link-to-link.dat|/bin/false|0|
a link that leads nowhere|$dir/ensure/dangling.dat|/bin/false|1|is a link to $dir/ensure/gone.dat, which does not exist
no lexorin-mkdat|$dir/ensure/none/en.dat||1|No dictionary to install: .*lexorin-mkdat was not built
lexorin-mkdat fails|$dir/ensure/none/en.dat|/bin/false|1|No dictionary to install: lexorin-mkdat could not write
lexorin-mkdat fails where no file can be made: the message says so|/proc/en.dat|/bin/false|1|could not write /proc/en.dat: no file can be made in /proc
CASES
[[ $(cat "$dir/ensure/own.dat") == "own"* ]] || fail "dictionary: the user's own en.dat was changed"

((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
