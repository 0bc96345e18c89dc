#!/usr/bin/env bash
# The install rules: "cmake --install" of the build tree with a distribution's prefix and with
# /usr/local, staged under DESTDIR, must give a working program; the links stay right for
# absolute install directories; an install without a dictionary stops.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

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
  if [[ "$prefix" == /usr ]]; then
    # The metainfo's launchable names the installed desktop file.
    appstreamcli validate-tree --no-net "$root" >"$dir/validate.log" 2>&1 ||
      { cat "$dir/validate.log"; fail "$prefix: appstreamcli validate-tree"; }
  fi
  ((failures == errors)) && ok "install with prefix $prefix"
}
stages=0
check_install /usr
check_install /usr/local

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

# Before anything is installed: an en.dat in the build tree is kept; without one, lexorin-mkdat
# writes it, and when it cannot, the install stops with a message and leaves nothing.
# name | en.dat there | lexorin-mkdat | exit status (0 or not) | message
mkdir -p "$dir/ensure"
printf 'own\tNoun\tthe user'"'"'s\n' >"$dir/ensure/own.dat"
while IFS='|' read -r name output mkdat want message; do
  status=0
  cmake "-DLEXORIN_EN_DAT=$output" "-DLEXORIN_MKDAT=$mkdat" \
    "-DLEXORIN_WRITE_EN_DAT=$source/tools/mkdat/WriteEnDat.cmake" \
    -P "$source/packaging/EnsureEnDat.cmake" >"$dir/ensure.log" 2>&1 || status=1
  said=$(tr -s ' \n' '  ' <"$dir/ensure.log") # CMake wraps its messages
  if [[ $status != "$want" ]] || { [[ -n "$message" ]] && ! grep -q -- "$message" <<<"$said"; }; then
    cat "$dir/ensure.log"
    fail "dictionary: $name (status $status)"
  elif [[ $want == 1 && -e "$output" ]]; then
    fail "dictionary: $name left $output behind"
  else
    ok "dictionary: $name"
  fi
done <<CASES
one there is kept|$dir/ensure/own.dat|/bin/false|0|
no lexorin-mkdat|$dir/ensure/none/en.dat||1|No dictionary to install: .*lexorin-mkdat was not built
lexorin-mkdat fails|$dir/ensure/none/en.dat|/bin/false|1|No dictionary to install: lexorin-mkdat could not write
CASES
[[ $(cat "$dir/ensure/own.dat") == "own"* ]] || fail "dictionary: the user's own en.dat was changed"

((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
